#include "server/serving_waits.h"

#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/engine.h"

namespace zorv {

bool ServingStopped(const Engine& engine) { return !engine.server.ServingEnabled || engine.ended(); }

WaitResult ServingWait(Engine& engine, const std::function<bool()>& found, Duration limit) {
  return engine.desk.loop.Wait(found, limit, [&engine] { return ServingStopped(engine); });
}

WaitResult ClientAnswerWait(Engine& engine, const std::function<bool()>& found, Duration limit) {
  return engine.desk.loop.Wait(found, limit, [&engine] { return engine.ended(); });
}

void CloseWhenItComes(Engine& engine, const std::function<Hwnd()>& find) {
  Hwnd window = kNoWindow;
  ClientAnswerWait(
      engine,
      [&] {
        window = find();
        return window != kNoWindow;
      },
      engine.desk.settings.window_wait_limit);
  SendWindowClose(engine.desk, window);
}

}  // namespace zorv
