#pragma once
// The two TEF administrative menus on screen: a title bar, the numbered lines ("#", "Desc") and
// the buttons "ENTER - Executar" and "ESC - Cancelar", over the rules of MenuTEF.
#include <QWidget>

class MenuTEF;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmTEF_Menu final : public QWidget {
    Q_OBJECT
public:
    TfrmTEF_Menu(MenuTEF& logica, const QString& nome);
    ~TfrmTEF_Menu() override;
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    MenuTEF& logica_;
    QLabel* titulo_ = nullptr;
    QLabel* instrucao_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QPushButton* executar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPoint arrasto_;
};
