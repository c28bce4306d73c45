/*
 * Declares a state that keeps its decoration by typed reference, so subclasses reach it without a
 * cast.
 */
#ifndef MWFW_DECORATIONSTATE_H
#define MWFW_DECORATIONSTATE_H

#include <cstdint>

#include "engine/agent/StateBase.h"

namespace mwfw {

class DecorationBase;

// Base of a decoration's states.
class DecorationState : public mw::StateBase {
public:
    DecorationState(DecorationBase& decoration, std::uint32_t stateId);
    ~DecorationState() override;

    virtual void OnAnimationEnded();

    DecorationBase& GetDecoration() const { return m_Decoration; }

protected:
    // Not owned; the decoration must outlive the state's use of it.
    DecorationBase& m_Decoration;
};

} // namespace mwfw

#endif
