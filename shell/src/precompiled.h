// The headers that most of the component's files include, compiled once for
// the library. Each file still includes what it uses.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/classes.h"
#include "host/interfaces.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form.h"
#include "shell/procedures.h"
#include "shell/server_ids.h"
