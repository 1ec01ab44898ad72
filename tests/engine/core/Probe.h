/*
 * Turns the moments a component lives through into text lines such as "menu.Awake", so a test can
 * compare their order as a plain list. Probes can share one journal, which then interleaves their
 * lines in call order. The line goes in before the hook runs, so whatever a hook sets off is
 * recorded after the moment that caused it.
 */
#pragma once
// A component that writes every moment it sees into a shared journal, and can run a hook in one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::vector<std::string> Take() {
        // The move may leave lines in an unspecified state, so clear() is what makes the next Take
        // start empty.
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
};

class Probe : public engine::Component {
public:
    Probe(Journal& journal, std::string label, bool perFrame = false)
        : journal_(journal), label_(std::move(label)), perFrame_(perFrame) {}

    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Hit("Awake", onAwake); }
    void OnEnable() override { Hit("OnEnable", onEnable); }
    void Start() override { Hit("Start", onStart); }
    void Update() override {
        if (perFrame_) journal_.Add(label_ + ".Update");
        // The hook runs even without perFrame_, which governs journal lines alone.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (perFrame_) journal_.Add(label_ + ".LateUpdate");
    }
    void FixedUpdate() override {
        if (perFrame_) journal_.Add(label_ + ".FixedUpdate");
    }
    void OnDisable() override { Hit("OnDisable", onDisable); }
    void OnDestroy() override { Hit("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { journal_.Add(label_ + (paused ? ".Pause" : ".Resume")); }
    void OnTriggerEnter(const engine::Contact& c) override { journal_.Add(label_ + ".Trigger:" + c.other->Tag()); }

private:
    void Hit(const char* moment, const std::function<void(Probe&)>& hook) {
        journal_.Add(label_ + "." + moment);
        if (hook) hook(*this);
    }
    Journal& journal_;
    std::string label_;
    bool perFrame_;
};
