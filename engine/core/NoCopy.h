#ifndef MW_NOCOPY_H
#define MW_NOCOPY_H

namespace mw {

// Base of every object that must not be copied (files, hosts, hulls, animations, windows).
class NoCopy {
public:
    NoCopy() {}
    virtual ~NoCopy();
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};

} // namespace mw

#endif
