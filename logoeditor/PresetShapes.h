// The caller's preset shapes drawn into the work image at start: one-pixel lines and
// rectangle outlines in the shape's colour, at 100 % (zoomed and image coordinates agree).
#pragma once

namespace logo {

class LogoImage;
struct PresetShape;

void DrawPresetShape(LogoImage& logo, const PresetShape& shape);

}  // namespace logo
