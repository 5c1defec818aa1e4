// The clipboard formats of fields, shared by every designer window and process: several
// fields ("LABELMFIELD") and one field ("LABELFIELD"), as MIME types of their own.
#pragma once

namespace designer {

inline constexpr char kFieldsMime[] = "application/x-orvane-labelmfield";
inline constexpr char kFieldMime[] = "application/x-orvane-labelfield";

}  // namespace designer
