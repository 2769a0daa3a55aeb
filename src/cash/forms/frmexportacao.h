#pragma once
// "Exportação": the shift export files of a movement date, marked for the copy, copied to the
// destination folder and optionally packed; a thin view over CopiaCaixas.
#include <QDialog>

#include <memory>

#include "cash/forms/frmexportando_pemu.h"

class CopiaCaixas;
struct EtapaCopia;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

class TfrmExportacao final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmExportacao";
    // The main menu's "Exportar caixas".
    static void ExibaExportacao(QWidget* pai = nullptr);

    explicit TfrmExportacao(QWidget* pai = nullptr);
    ~TfrmExportacao() override;
    CopiaCaixas& logica() { return *logica_; }
    QLineEdit* Data() const { return data_; }
    QLineEdit* Destino() const { return destino_; }
    QTreeWidget* Lista() const { return lista_; }
    QCheckBox* CompactarCaixas() const { return compactar_; }
    // The copy page: the file being copied and how far the copy went.
    QWidget* PaginaCopia() const { return copia_; }
    QLabel* CaixaAtual() const { return caixaAtual_; }
    QLabel* ResponsavelAtual() const { return responsavelAtual_; }
    QProgressBar* Progresso() const { return progresso_; }
    const AnimacaoExportacao& animacao() const { return animacao_; }
    void Procurar();
    void Exportar();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void mostreEspaco();
    void mostreEtapa(const EtapaCopia& etapa);
    void mostreCopia(bool copiando);

    std::unique_ptr<CopiaCaixas> logica_;
    QLineEdit* data_ = nullptr;
    QPushButton* procurar_ = nullptr;
    QWidget* painel_ = nullptr;
    QTreeWidget* lista_ = nullptr;
    QLineEdit* destino_ = nullptr;
    QCheckBox* compactar_ = nullptr;
    QLabel* espaco_ = nullptr;
    QPushButton* exportar_ = nullptr;
    QWidget* cabecalho_ = nullptr;
    QWidget* copia_ = nullptr;
    QLabel* figura_ = nullptr;
    QLabel* caixaAtual_ = nullptr;
    QLabel* responsavelAtual_ = nullptr;
    QProgressBar* progresso_ = nullptr;
    QTimer* timer_ = nullptr;
    AnimacaoExportacao animacao_;
    bool podeFechar_ = false;
};
