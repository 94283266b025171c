#pragma once
// Symbol visibility for the platform's shared library.
#define PLATFORM_API __attribute__((visibility("default")))
