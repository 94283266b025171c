#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/export.h"

namespace platform {

// An automation error: number, source and description. Raised by a component
// or by the platform's runtime, it passes through to the host unchanged.
class PLATFORM_API AutomationError : public std::runtime_error {
public:
    AutomationError(int32_t number, std::string source, std::string description);
    ~AutomationError() override;

    int32_t number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

// The runtime's own error numbers.
namespace err {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t ObjectNotSet = 91;
constexpr int32_t InvalidUseOfNull = 94;
constexpr int32_t CannotCreateObject = 429;
constexpr int32_t KeyAlreadyUsed = 457;
constexpr int32_t InvalidArgument = int32_t(0x80070057u);
}  // namespace err

// The runtime's standard description of one of its error numbers; empty for
// a number it has none for.
PLATFORM_API std::string standardDescription(int32_t number);

// Raise the runtime's errors with their standard descriptions.
[[noreturn]] PLATFORM_API void raiseRuntimeError(int32_t number, const std::string& source);
[[noreturn]] PLATFORM_API void raiseOverflow(const std::string& source);
[[noreturn]] PLATFORM_API void raiseTypeMismatch(const std::string& source);
[[noreturn]] PLATFORM_API void raiseObjectNotSet(const std::string& source);
[[noreturn]] PLATFORM_API void raiseInvalidUseOfNull(const std::string& source);

// Dereference guard: the object, or error 91 when the reference is empty.
template <class P>
P& need(const P& p, const char* source) {
    if (!p) raiseObjectNotSet(source);
    return const_cast<P&>(p);
}

}  // namespace platform
