/*
 * Defines 32-bit result codes, where any negative value means failure, and the host's 16-bit
 * Boolean.
 */
#pragma once
#include <cstdint>

namespace platform {

using HResult = int32_t;

constexpr HResult S_OK = 0;
constexpr HResult S_FALSE = 1;
constexpr HResult E_NOINTERFACE = int32_t(0x80004002u);
constexpr HResult E_POINTER = int32_t(0x80004003u);
constexpr HResult E_FAIL = int32_t(0x80004005u);
constexpr HResult E_INVALIDARG = int32_t(0x80070057u);
constexpr HResult CLASS_E_NOAGGREGATION = int32_t(0x80040110u);
constexpr HResult CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111u);
constexpr HResult REGDB_E_CLASSNOTREG = int32_t(0x80040154u);
constexpr HResult SELFREG_E_CLASS = int32_t(0x80040201u);

// The failure codes have their top bit set, so they are negative as int32_t; S_FALSE counts as
// success, like S_OK.
inline bool succeeded(HResult hr) { return hr >= 0; }
inline bool failed(HResult hr) { return hr < 0; }

// The host's Boolean: true is -1 (all bits set), false 0.
using VBool = int16_t;
constexpr VBool VTrue = -1;
constexpr VBool VFalse = 0;
inline VBool toVBool(bool b) { return b ? VTrue : VFalse; }

}  // namespace platform
