#pragma once

#include "host/material.h"

#include <deque>
#include <unordered_map>

namespace ferrovane::engine {

class Names final : public ResourceNames {
public:
    Names() { idOf(""); } // id 0 is no resource

    int idOf(std::string_view name) override
    {
        if (const auto found = ids_.find(name); found != ids_.end())
            return found->second;
        const int id = static_cast<int>(names_.size());
        return ids_[names_.emplace_back(name)] = id;
    }

    const std::string& nameOf(int id) const override
    {
        return names_[id > 0 && id < static_cast<int>(names_.size()) ? id : 0];
    }

private:
    std::deque<std::string> names_; ///< a deque, so that the keys below stay valid
    std::unordered_map<std::string_view, int> ids_;
};

} // namespace ferrovane::engine
