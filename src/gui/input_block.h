#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace zorv::gui {

// While it lives, the keyboard and the mouse reach no window that `blocked` names: what a
// system-modal box does to its owner's windows. Every other window (the world's viewer, a
// pop-up menu, the box itself) still takes its input. Blocks may nest.
class InputBlock : public QObject {
 public:
  explicit InputBlock(std::function<bool(const QWidget& window)> blocked);
  ~InputBlock() override;
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(const QWidget& window)> blocked_;
};

}  // namespace zorv::gui
