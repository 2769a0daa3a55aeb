#pragma once
// The main form: holds the window of the process-wide state and runs the start-up.
#include <QMainWindow>

class QLabel;
class EstadoMain;

inline constexpr const char* TituloAplicacao = "Pemu Sistemas - Módulo PDV";

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* pai = nullptr);

    // The start-up initialisation on the station folder; false ends the program.
    bool InicializarSistema(const QString& pastaPrograma);

    QLabel* luz(int indice) const { return luzes_[indice]; }

private:
    // The automation and oil-change database settings of CONFIG.INI.
    static void CarregueBancosDoConfigINI(EstadoMain& e);
    QLabel* luzes_[3] = {};
};
