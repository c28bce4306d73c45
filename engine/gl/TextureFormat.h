#ifndef MW_TEXTUREFORMAT_H
#define MW_TEXTUREFORMAT_H

namespace mw {

// The GL format of a texture (used as both internal format and format). Any other value
// gives GL_RGBA.
struct TextureFormat {
    enum eTextureFormat {
        eAlpha = 0,
        eRGB = 1,
        eRGBA = 2,
        eLuminance = 3,
        eLuminanceAlpha = 4
    };
};

} // namespace mw

#endif
