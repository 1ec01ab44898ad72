#pragma once
// Look-ups of components by type (GetComponent, FindObjectsOfType, the UI's handler searches) run on
// per-frame paths. A plain dynamic_cast is costly there: libstdc++ compares type names with strcmp at
// every class it walks past. The answer of a cast from Component to T depends only on the component's
// most-derived class, as a fixed pointer offset or "not a T", so it is worked out once per class and T
// and then read from a table keyed by the class's type_info. Main thread only, like the rest of the host.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
    using Plain = std::remove_cv_t<T>;
    static_assert(std::is_polymorphic_v<Plain>, "ComponentCast needs a polymorphic target type");
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Plain, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        const std::type_info* type = &typeid(*c);
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            Plain* t = dynamic_cast<Plain*>(c);
            const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
            it = offsets.emplace(type, offset).first;
        }
        if (it->second == kNotA) return nullptr;
        return reinterpret_cast<Plain*>(reinterpret_cast<char*>(c) + it->second);
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
