#pragma once
// The dialogs that ask for the summaries: TfrmResumo_Vendas_Ask (a coupon range and the ECF) and
// TfrmResumo_VendasPeriodo_Ask (a period, an optional range and the ECF; F4 the summary, F7 the
// analytic report and F8 the summary by group on the report printer). PedidoPeriodo holds what
// the period dialogs share: the dates, the range, the terminal and their checks.
#include "reports/forms/formulario_relatorio.h"

#include <cstdint>

class ResumoVendasAsk final : public FormularioRelatorio {
public:
    static constexpr const char* NomeForma = "TfrmResumo_Vendas_Ask";
    ResumoVendasAsk();
    void Saida(const QString& nome) override;
    void Entrada(const QString& nome) override;
    void Clique(const QString& nome) override;
    void btnOKClick();
    // Creates the dialog and shows it modally.
    static int Execute();
};

class PedidoPeriodo : public FormularioRelatorio {
public:
    void Saida(const QString& nome) override;
    void Entrada(const QString& nome) override;

protected:
    // The shared controls, after the caller's panel text.
    void controlesPeriodo(const QString& rotuloTerminal, const QString& info);
    // The period and range checks and the confirmation; false stops the run.
    bool confirme(const QString& pergunta);
    int32_t cupomIni() const;
    int32_t cupomFim() const;
    int32_t terminal() const;
    void desabilite(const QStringList& botoes);
};

class ResumoVendasPeriodoAsk final : public PedidoPeriodo {
public:
    static constexpr const char* NomeForma = "TfrmResumo_VendasPeriodo_Ask";
    ResumoVendasPeriodoAsk();
    void Clique(const QString& nome) override;
    void btnOKClick();
    void btnRelatorioMatricialClick();
    void btnResumoPorGrupoClick();
    static int Execute();

private:
    bool confirmeResumo();
};

// TfrmResumo_CuponsPeriodo_Ask: the coupons issued in a period.
class CuponsPeriodoAsk final : public PedidoPeriodo {
public:
    static constexpr const char* NomeForma = "TfrmResumo_CuponsPeriodo_Ask";
    CuponsPeriodoAsk();
    void Clique(const QString& nome) override;
    void chkGerarPDFClick();
    void btnOKClick();
    static int Execute();

private:
    // Closes on success; otherwise the error and both buttons back.
    void termine(bool ok);
};

// TfrmResumo_ProdutosFormaPGTO_Ask: the products sold by form of payment.
class ProdutosFormaPGTOAsk final : public PedidoPeriodo {
public:
    static constexpr const char* NomeForma = "TfrmResumo_ProdutosFormaPGTO_Ask";
    ProdutosFormaPGTOAsk();
    void Clique(const QString& nome) override;
    void btnOKClick();
    static int Execute();
};
