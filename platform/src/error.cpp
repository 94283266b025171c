/*
 * Runtime errors are thrown as AutomationError exceptions that carry a number, a source and a
 * description. raiseRuntimeError takes the description from standardDescription, and each raise
 * helper fixes only the number.
 */
#include "platform/error.h"

#include "platform/classes.h"

namespace platform {

// The description goes both to runtime_error, where what() returns it, and to the object's own
// description field.
AutomationError::AutomationError(int32_t number, std::string source, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

AutomationError::~AutomationError() = default;

std::string standardDescription(int32_t number) {
    switch (number) {
        case err::InvalidProcedureCall: return "Invalid procedure call or argument";
        case err::Overflow: return "Overflow";
        case err::TypeMismatch: return "Type mismatch";
        case err::ObjectNotSet: return "Object variable or With block variable not set";
        case err::InvalidUseOfNull: return "Invalid use of Null";
        case err::CannotCreateObject: return "ActiveX component can't create object";
        case err::KeyAlreadyUsed: return "This key is already associated with an element of this collection";
        // Any number not listed gets an empty description, so what() is empty too.
        default: return {};
    }
}

void raiseRuntimeError(int32_t number, const std::string& source) {
    throw AutomationError(number, source, standardDescription(number));
}

void raiseOverflow(const std::string& source) { raiseRuntimeError(err::Overflow, source); }
void raiseTypeMismatch(const std::string& source) { raiseRuntimeError(err::TypeMismatch, source); }
void raiseObjectNotSet(const std::string& source) { raiseRuntimeError(err::ObjectNotSet, source); }
void raiseInvalidUseOfNull(const std::string& source) { raiseRuntimeError(err::InvalidUseOfNull, source); }

// The class id is not used: the error always has the source "platform".
void raiseCannotCreate(const Guid& clsid) {
    (void)clsid;
    raiseRuntimeError(err::CannotCreateObject, "platform");
}

}  // namespace platform
