#ifndef MWFW_ANIMATIONLISTENER_H
#define MWFW_ANIMATIONLISTENER_H

#include <cstdint>
#include <vector>

#include <boost/function.hpp>

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Turns named callbacks of an animation's frames into calls of registered functions:
// each update, every pending callback of a registered series is cleared and handed to
// every listener.
class AnimationListener {
public:
    typedef boost::function<void(mw::TileAnimation*, std::uint32_t, std::uint32_t)> Listener;

    explicit AnimationListener(mw::TileAnimation* animation);
    AnimationListener(const AnimationListener&) = delete;
    AnimationListener& operator=(const AnimationListener&) = delete;

    void AddListener(const Listener& listener);
    void RemoveAllListeners();
    // Also when already listed.
    void AddCallbackType(std::uint32_t key);
    // The first occurrence only.
    void RemoveCallbackType(std::uint32_t key);
    void Update();

private:
    std::vector<Listener> m_Listeners;
    std::vector<std::uint32_t> m_Keys;
    mw::TileAnimation* m_pAnimation;
};

} // namespace mwfw

#endif
