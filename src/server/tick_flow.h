#pragma once

namespace zorv {

// Whether a section of the serving tick lets the sections after it run.
enum class TickFlow { kGoOn, kEndTick };

}  // namespace zorv
