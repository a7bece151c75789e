#pragma once

#include <QMainWindow>

#include <functional>

namespace warmika {

class Navigator;

// The program's one window, titled "Warmika". Its content is the navigator,
// whose root (and whose resetToHome) is the home screen the factory builds.
class WarmikaApp : public QMainWindow
{
    Q_OBJECT

public:
    using HomeFactory = std::function<QWidget *(Navigator &navigator)>;

    explicit WarmikaApp(HomeFactory home, QWidget *parent = nullptr);

    Navigator &navigator() const { return *m_navigator; }

private:
    Navigator *m_navigator = nullptr;
};

} // namespace warmika
