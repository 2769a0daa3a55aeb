#pragma once
// The main form: the window of the process-wide state. It runs the start, from the switches to
// the start record, shows the menus of every module with their hot keys, the status line and the
// database lights, fits the screen it runs on, and writes the stop record when the program ends.
#include "app/parametros.h"

#include <QMainWindow>

#include <array>
#include <functional>

class EstadoMain;
class QVBoxLayout;
class QAction;
class QLabel;
struct EntradaMenu;

// A button of the side panel: its caption ("F2 - Abrir novo caixa") and what it does.
struct BotaoPainel {
    QString legenda;
    std::function<void()> acao;
};

// How a start ended: the main form opens (continuar), or the program ends with that status.
struct ResultadoInicio {
    bool continuar = true;
    int saida = 0;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* pai = nullptr);

    // The whole start on the station folder: switches of the parameters file and of the command
    // line, the start record, TERMINATE.PDV, the start-up sequence and the one-shot modes.
    // A failure shows its message and ends with a non-zero status; a stop of the program, the
    // marker and a one-shot mode that did its work end with 0.
    ResultadoInicio Inicie(const QString& pastaPrograma, const QStringList& switchesLinhaComando);
    // The start-up sequence: folders, markers, settings, databases and schema, optional
    // databases, caches. False ends the program.
    bool InicializarSistema(const QString& pastaPrograma);
    // Start record (and the run's marker file), or stop record.
    void RegistrarInicioFimSistema(bool inicio);
    // The orderly end, once: the stop record when the start record was written, then the
    // databases.
    void FinalizeSistema();

    // Reads CONFIG.INI again into the state (after the settings form saved it).
    void RecarregueConfiguracoes();
    // The automation and oil-change database settings of CONFIG.INI.
    static void CarregueBancosDoConfigINI(EstadoMain& e);
    static void CarregueBancosDoConfigINI(const QStringList& config, EstadoMain& e);

    // Size and place inside that free area of a screen, with room for the window manager's frame.
    void ajusteATela(const QRect& area);
    // The global hot keys of the menus, on or off.
    void HabiliteTeclasAtalho(bool ligadas);
    // Opens a menu entry's module, or says that it is not in this version yet.
    void AbraEntrada(const EntradaMenu& entrada);
    // The caption of the active module, kept after its opener returns (until the next entry).
    void MostreModuloAtivo(const QString& legenda);
    QString moduloAtivo() const;
    // Brings a calculator program to the front or starts one; false, with a message, when the
    // computer has none.
    static bool AbrirCalculadora();

    const ParametrosInicio& parametros() const { return parametros_; }
    QLabel* luz(int indice) const { return luzes_[size_t(indice)]; }
    QLabel* linhaStatus() const { return status_; }
    QLabel* iconeComunicando() const { return comunicando_; }
    QWidget* painelMenu() const { return menuPanel_; }
    // The side panel shows a module's keys while the module takes them, in place of the main
    // menu's; an empty list brings the main menu's back.
    void MostrePainelTeclas(const QList<BotaoPainel>& botoes);
    // The captions the side panel shows now, in order.
    QStringList legendasPainel() const;
    // Clicks the panel's button of that caption; false when it shows none.
    bool cliquePainel(const QString& legenda);
    // The work area right of the menu panel, where module forms live in its layout.
    QWidget* areaModulos() const { return areaModulos_; }
    // Closes the module forms of the work area but the one of that name.
    void FecharModulosAbertos(const QString& exceto = {});
    // The menu action of a caption (without its "&"), or nullptr.
    QAction* acao(const QString& legenda) const;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    enum class EstadoLuz { SemConexao, Conectado, NaoUtilizado };
    void monteMenus();
    void monteLuzes();
    void pinteLuz(int indice, EstadoLuz estado);
    ResultadoInicio executeModo();
    void leiaMarcadores();
    bool carregueConfiguracoes();

    ParametrosInicio parametros_;
    std::array<QLabel*, 3> luzes_{};
    std::array<EstadoLuz, 3> estadoLuzes_{};
    QList<QAction*> acoes_;
    QLabel* status_ = nullptr;
    QLabel* comunicando_ = nullptr;
    QLabel* ativo_ = nullptr;
    QLabel* identificacao_ = nullptr;
    QWidget* menuPanel_ = nullptr;
    QWidget* paginaMenu_ = nullptr;    // the main menu's buttons
    QWidget* paginaModulo_ = nullptr;  // the buttons of the module that takes the keys
    QWidget* areaModulos_ = nullptr;
    bool moduloFixado_ = false;
    bool ajustado_ = false;
    bool inicioRegistrado_ = false;
    bool finalizado_ = false;
};
