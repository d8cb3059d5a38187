#pragma once
// The game's icon, drawn in code at any size: a wheel of the transforming car under water, on a
// rounded tile of deep-sea blue with a wave of light and rising bubbles. The same drawing gives
// the window icon and the PNGs installed for the desktop.
#include "platform/render/ProceduralTextures.h"

namespace ts {

TextureImage drawAppIcon(int size);

}  // namespace ts
