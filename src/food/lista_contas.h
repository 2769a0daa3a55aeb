#pragma once
// The touch list of the tables and comandas: every usable number at once, free ones in green,
// open accounts in maroon with their value, time, people and waiter. A free number touched opens
// an account for it; an open one is taken when no other till holds it. ListaContas holds the
// rules without a screen; TfrmPV_ListaContas shows them.
#include "common/dialogs/formulario_modal.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QLabel;
class QTableWidget;
class QTimer;

struct CelulaListaContas {
    QString texto;  // three lines
    QString valor;  // the free number, or an open account's key
    QString numero;  // the table or comanda as the list shows it
    bool ocupada = false;
};

struct ContaEscolhida {
    int64_t chave = 0;
    QString identificacao;
    bool criada = false;  // a free number made into a new account
};

class ListaContas {
public:
    static constexpr int LarguraCelula = 210;
    static constexpr int AlturaCelula = 65;

    explicit ListaContas(int32_t vendedor) : vendedor_(vendedor) {}

    // Filter 0 all, 1 occupied only, 2 free only; rows a column as the screen's height gives.
    void MonteListaContas(int filtro, int linhas);
    // "-" while empty.
    QString qdeTotal() const { return qdeTotal_; }
    QString qdeDisponivel() const { return qdeDisponivel_; }
    QString qdeOcupada() const { return qdeOcupada_; }
    int colunas() const { return colunas_; }
    int linhas() const { return linhas_; }
    // Column by column; empty cells past the last number.
    CelulaListaContas celula(int coluna, int linha) const;

    // A touch on a cell; true when it chose an account (the list then closes).
    bool Clique(int coluna, int linha);
    void Feche();

    bool fechado() const { return fechado_; }
    const ContaEscolhida& escolhida() const { return escolhida_; }

private:
    int32_t vendedor_;
    QString qdeTotal_ = QStringLiteral("-"), qdeDisponivel_ = QStringLiteral("-"), qdeOcupada_ = QStringLiteral("-");
    QList<CelulaListaContas> celulas_;
    int colunas_ = 1, linhas_ = 1;
    QStringList contasAbertas_, chavesContasAbertas_;
    bool cliqueTomado_ = false;
    bool fechado_ = false;
    ContaEscolhida escolhida_;
};

class TfrmPV_ListaContas final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmPV_ListaContas";
    explicit TfrmPV_ListaContas(ListaContas& logica, QWidget* sobre = nullptr);
    ListaContas& logica() { return logica_; }
    QTableWidget* grade() const { return grade_; }
    void sincronize();

    // The account chosen on the list shown over the sales screen (key 0 when none).
    static ContaEscolhida MostreListaContas(int32_t vendedor, QWidget* sobre);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool encerrado() const override { return logica_.fechado(); }
    void escape() override;

private:
    void monte(int filtro);
    ListaContas& logica_;
    QTableWidget* grade_ = nullptr;
    QLabel *titulo_ = nullptr, *total_ = nullptr, *disponiveis_ = nullptr, *ocupadas_ = nullptr, *fechar_ = nullptr;
    QTimer* timer_ = nullptr;
    int filtro_ = 0;  // the list shown: all, the open ones, the free ones
};
