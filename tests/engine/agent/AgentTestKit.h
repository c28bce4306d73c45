/*
 * Turns agent and listener callbacks into lines of text, so a test can compare a whole run of
 * calls with one expected list. The objects hold a reference to a log that the test owns, so calls
 * from several of them interleave in the order they happened. That log must outlive the agents,
 * because their destructor writes to it too. Init, Deinit and SetIndex also go on to the base
 * agent, while the other callbacks are only logged.
 */
#ifndef TESTS_ENGINE_AGENT_AGENTTESTKIT_H
#define TESTS_ENGINE_AGENT_AGENTTESTKIT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/agent/Agent.h"
#include "engine/agent/AgentContainer.h"
#include "engine/scene/ContextPool.h"

namespace agenttest {

// Every call a recording agent sees, in order, as "<name>.<call>".
typedef std::vector<std::string> Log;

// An agent that writes its calls to a shared log and runs an optional script in Update.
class RecordingAgent : public mw::Agent {
public:
    RecordingAgent(mw::ContextPool& pool, Log& log, const std::string& name)
        : mw::Agent(pool), m_log(log), m_name(name) {}
    ~RecordingAgent() override { m_log.push_back(m_name + ".~"); }

    void Init() override {
        m_log.push_back(m_name + ".Init");
        mw::Agent::Init();
    }
    void Deinit() override {
        m_log.push_back(m_name + ".Deinit");
        mw::Agent::Deinit();
    }
    void Update(std::uint32_t) override {
        m_log.push_back(m_name + ".Update");
        if (onUpdate) onUpdate();
    }
    void EnableImpl() override { m_log.push_back(m_name + ".EnableImpl"); }
    void DisableImpl() override { m_log.push_back(m_name + ".DisableImpl"); }
    // The cast is unchecked, so a child of a recording agent must itself be a RecordingAgent.
    void OnChildDestroyed(mw::Agent* child) override {
        m_log.push_back(m_name + ".OnChildDestroyed(" + static_cast<RecordingAgent*>(child)->m_name + ")");
    }
    void SetIndex(std::uint32_t index) override {
        m_log.push_back(m_name + ".SetIndex(" + std::to_string(index) + ")");
        mw::Agent::SetIndex(index);
    }

    std::function<void()> onUpdate;
    const std::string& Name() const { return m_name; }

private:
    Log& m_log;
    std::string m_name;
};

// A listener that logs what it hears and can run something when told.
class RecordingListener : public mw::EventListener<mw::Agent> {
public:
    RecordingListener(Log& log, const std::string& name) : m_log(log), m_name(name) {}
    void OnEventOccurred(mw::Agent*, const mw::EventData* data) override {
        m_log.push_back(m_name + ".event" + std::to_string(data->type));
        if (onEvent) onEvent();
    }
    std::function<void()> onEvent;

private:
    Log& m_log;
    std::string m_name;
};

// Keeps the lines that end in suffix, in their order: ".Init" keeps "a.Init" and drops "a.Update".
// The size test comes first so that the unsigned subtraction cannot wrap.
inline Log Only(const Log& log, const std::string& suffix) {
    Log out;
    for (const std::string& line : log) {
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace agenttest

#endif
