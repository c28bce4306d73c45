#ifndef MWFW_VIRTUALGAMEPADOVERLAY_H
#define MWFW_VIRTUALGAMEPADOVERLAY_H

#include <cstdint>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/screen/Window.h"

namespace mwfw {

// Touch areas that stand in for the controller's keys: a window holding areas, each bound
// to button bits, that every frame gathers the bits of the areas under the held touches
// and hands them to the input singleton as the raw controller state. It passes the input
// on to the windows below, and can draw its areas as half-transparent shapes.
class VirtualGamepadOverlay : public mw::Window {
public:
    // One touch area and the button bits it stands for.
    class ButtonArea {
    public:
        explicit ButtonArea(std::uint32_t bits);
        // Areas are deleted through this base.
        virtual ~ButtonArea();
        virtual bool IsPointInButton(const mw::Vector2& point) const = 0;
        virtual void Draw();

        void SetButtonDownState(bool down) { m_bDown = down; }
        bool IsButtonDown() const { return m_bDown; }
        std::uint32_t GetButtonBits() const { return m_ButtonBits; }

    protected:
        std::uint32_t m_ButtonBits;
        bool m_bDown;

    private:
        ButtonArea(const ButtonArea&) = delete;
        ButtonArea& operator=(const ButtonArea&) = delete;
    };

    // A rectangle, borders included.
    class RectButton : public ButtonArea {
    public:
        RectButton(std::uint32_t bits, const mw::Rectangle& rect);
        bool IsPointInButton(const mw::Vector2& point) const override;
        // Half-transparent red while down, half-transparent white otherwise.
        void Draw() override;
        const mw::Rectangle& GetRect() const { return m_Rect; }

    private:
        mw::Rectangle m_Rect;
    };

    // A disc: the points no further from the centre than the radius. A negative radius
    // holds no point.
    class CircularButton : public ButtonArea {
    public:
        CircularButton(std::uint32_t bits, const mw::Vector2& centre, mw::FixedPoint radius);
        bool IsPointInButton(const mw::Vector2& point) const override;
        // The disc in the rectangle's colours.
        void Draw() override;
        const mw::Vector2& GetCentre() const { return m_Centre; }
        mw::FixedPoint GetRadius() const { return m_Radius; }

    private:
        mw::Vector2 m_Centre;
        mw::FixedPoint m_Radius;
    };

    typedef std::vector<ButtonArea*> AreaList;

    // One row of the default layout, in virtual pixels.
    struct DefaultArea {
        std::uint32_t bits;
        int left, top, right, bottom;
    };
    static const DefaultArea s_DefaultLayout[8];

    VirtualGamepadOverlay();
    ~VirtualGamepadOverlay() override;

    // Appends an area (not down).
    void AddRectButtonArea(unsigned long bits, const mw::Rectangle& rect);
    void AddCirculaturButtonArea(unsigned long bits, const mw::Vector2& centre, mw::FixedPoint radius);
    void ClearButtonArea();
    // Clears, then the eight rectangles of the default layout in its order.
    void InitializeWithDefaultLayout();
    // The bits of the first area (in the order added) that holds the point.
    bool GetButtonForPoint(const mw::Vector2& point, unsigned long& bits) const;

    // Gathers the bits under the held touches, d-pad bits turned with the screen's
    // orientation, and stores them as the raw controller state. Always false: the input
    // goes on to the windows below.
    bool HandleInput() override;
    void Draw() override;

    // The d-pad bits of an area as the screen's orientation (0 to 3) turns them; other
    // bits unchanged. An orientation out of range turns nothing.
    static std::uint32_t TurnDpadBits(std::uint32_t bits, std::uint32_t orientation);

    const AreaList& GetAreas() const { return m_Areas; }
    std::uint32_t GetButtonBits() const { return m_ButtonBits; }
    std::uint32_t GetSecondWord() const { return m_SecondWord; }

private:
    AreaList m_Areas;
    std::uint32_t m_ButtonBits;
    std::uint32_t m_SecondWord;
};

} // namespace mwfw

#endif
