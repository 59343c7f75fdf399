// Assembling one source file into an object.
#pragma once

#include <string>
#include <string_view>

#include "diag.h"
#include "object.h"

namespace kas {

object assemble(const std::string &file, std::string_view text, diagnostics &diag);

// Kind and distance a section name (and attribute string) announce; kind unknown when neither
// tells, distance_given false when the name does not say.
struct section_type {
    section_kind kind = section_kind::unknown;
    distance dist = distance::near;
    bool dist_given = false;
    bool ok = true;
};
section_type section_type_of(const std::string &name, const std::string &attrs);

}  // namespace kas
