#pragma once
// The cash summary over a period ("Resumo de Caixa"): the shifts opened, or closed, between two
// dates, each with its opening and closing amounts and nozzle totalizers, and for the selected
// one the general cash report with the sections chosen and saved under RESUMO_CAIXA, the
// products and services sold, the credit sales or the calibrations. TfrmReport_ResumoCaixa and
// TfrmResumoCaixa_CFG show it.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct LinhaCaixaPeriodo {
    int32_t Turno = 0;
    QString Abertura, Fechamento, Caixa, Responsavel;
};

struct LinhaBicoCaixaPeriodo {
    QString Codigo, Inicial, Sistema, Final, Diferenca;
};

class ResumoCaixaPeriodo {
public:
    enum class Tipo { Abertos, Fechados };
    enum class Relatorio { Nenhum, ResumoGeral, VendaProdutosServicos, VendasPrazo, Afericoes };

    Tipo tipo = Tipo::Abertos;
    QString De, Ate;
    // The shifts of the period; false, with the reason shown, when none was found or the period
    // is not valid.
    bool PesquiseCaixas();
    QList<LinhaCaixaPeriodo> Caixas;
    QString Total;

    int selecionada() const { return selecionada_; }
    void Selecione(int linha);
    QString ValorAbertura, ValorFechamento, Diferenca, IndexFieldCaixa;
    QList<LinhaBicoCaixaPeriodo> Bicos;

    // F4: the chosen report of the selected shift.
    void btnGoClick(Relatorio relatorio);
    // The report's title with the register and the opening date of the selected shift, every
    // "/" removed.
    QString TituloRelatorio(const QString& nome) const;

private:
    void mostreRelatorio(int secao, const QString& nome, const char* arquivo, const QString& legenda);
    int selecionada_ = -1;
};

// The choice of the cash report's sections for a shift: the 29 sections in the screen's order,
// ticked as RESUMO_CAIXA says (missing positions ticked).
class ResumoCaixaCFG {
public:
    struct Secao {
        int Numero = 0;
        QString Legenda;
        bool Marcada = false;
    };
    explicit ResumoCaixaCFG(int32_t turno, const ResumoCaixaPeriodo* tela = nullptr);
    QList<Secao> Secoes;
    int selecionada = 0;
    void MarqueTodos(bool marcar);
    // F4: saved and the report shown; false when nothing was ticked or the report failed (the
    // screen stays).
    bool btnOKClick();
    // The choice as stored: thirty "0" or "1".
    QString Opcoes() const;

private:
    int32_t turno_;
    const ResumoCaixaPeriodo* tela_;
};
