// The variants that automatic correction offers beside its own result: one setting stepped down and
// up around the proposed value, each with a small preview of the collected frames.
#pragma once

#include "core/analysis/auto_preview.h"
#include "platform/text/message.h"

#include <cstdint>
#include <string>
#include <vector>

struct QLAutoVariants {
    std::string key;                  // "temperature" or "tint"
    std::vector<std::int64_t> values; // three, in display order; the middle one is the proposal
    std::vector<tavrilo::text::Message>
        titles; // "Холоднее", "Авто", "Теплее" or "Зеленее", "Авто", "Пурпурнее"
    std::vector<qlet::analysis::Image8> images; // one preview per variant
};
