#ifndef MW_PIXELFORMAT_H
#define MW_PIXELFORMAT_H

namespace mw {

// The GL data type of uploaded pixels. 4 to 8 are one byte per component; every value
// not named here (0, 1, 9 and above) is 16-bit 4-4-4-4.
struct PixelFormat {
    enum ePixelFormat {
        eRGBA4444 = 0,
        eRGBA4444_1 = 1,
        eRGBA5551 = 2,
        eRGB565 = 3,
        eUnsignedByte = 4,
        eUnsignedByte5 = 5,
        eUnsignedByte6 = 6,
        eUnsignedByte7 = 7,
        eUnsignedByte8 = 8
    };
};

} // namespace mw

#endif
