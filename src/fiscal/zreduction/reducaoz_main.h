#pragma once
// The Z register ("Movimentações do Dia") without a screen: the list as a window over the date
// index, the totalizer lines of the selected day, the entry of a new day, the deletion from a day
// on, the inspection of a day, its recalculation from the coupons, the search by date and the
// move of coupons between ECF numbers. The window TfrmReducaoZ_Main shows it and forwards keys.
#include "fiscal/zreduction/arquivos_reducaoz.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class ReducaoZMain {
public:
    static constexpr int TamanhoPagina = 21;
    static constexpr const char* Titulo = "Movimentações do Dia";

    enum class Painel { Lista, Entrada, Edicao, Localizar, AlterarECF };

    struct LinhaLista {
        int64_t posicao = 0;  // of the entry in REDUCAOZ.IDX
        int32_t dia = 0;
        int32_t chave = 0;
        bool existe = false;
        RegReducaoZ registro;
        // The list's columns: Data, Cx, Pri.COO, CF.Válidos, Ult.COO, Reduções, Reinícios, Venda
        // Bruta R$, Venda Líquida R$, Grande Total R$.
        QStringList colunas() const;
        bool gerado() const;        // maroon: typed or recalculated by hand
        bool semVenda() const;      // the last three columns grey
        bool gtAcima() const;       // "Grande Total R$" red
        bool adulterado() const;    // struck out: its check value fails
    };
    static QStringList Cabecalhos();

    struct Entrada {
        QString Data, Caixa, PriCoo, UltCoo, Reducoes, Reinicios, GTInicioDia, GTFimDia, ReducaoCOO,
            DataEmissaoReducao, HoraEmissaoReducao, NumeroDeSerie;
        QString Cod = QStringLiteral("0");
        bool GTInicioHabilitado = false;
        bool DataHabilitada = true;
        QString HelpInfo;
    };

    struct LinhaEdicao {
        QString legenda, valor, identificador, original, marca;
    };

    struct AlteracaoECF {
        QString DataINI, DataFIM, CupomIni, CupomFim, ECFDe, ECFPara;
    };

    // Finishes a change a crash left and shows the last page.
    ReducaoZMain();

    const QVector<LinhaLista>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    Painel painel() const { return painel_; }
    void mostreLista() { painel_ = Painel::Lista; }

    // The page that starts at the first entry of that day, else the last page.
    void ExibaReducaoZ(int32_t dia);
    void AtualizeListaReducoes();
    void selecione(int linha);
    // The selected day's lines as (caption, value).
    QVector<QPair<QString, QString>> totalizadores() const;
    // A key on the list (Qt key codes); true when it was the list's.
    bool tecleLista(int tecla, bool ctrl = false);

    // --- Entry of a day ---
    Entrada entrada;
    void IncluaReducaoZ();
    void LimpeMovimentoDoDia();
    void PreenchaProximosValoresECF(int32_t ecf, bool preenchaData);
    // What leaving a field does (the field's name as in Entrada).
    void saiaCampo(const QString& campo);
    bool ValideMovimentoDoDia();
    // Enter on the last field: the day totalled from the coupons and stored (with calculation 1
    // totalled and shown, stored by SalveMovimento).
    bool RegistreMovimento();

    // --- Calculation 1 (REDZMOVAUTO.OLD at the window's opening): F4 saves the panels ---
    bool calculo1() const { return calculo1_; }
    bool diaTotalizado = false;
    QVector<QPair<QString, QString>> totaisDia;
    bool SalveMovimento();
    bool SalveEdicao();

    // --- Deletion of the selected day and the later days of its ECF ---
    void ExcluaReducoesZ();

    // --- Inspection ---
    QVector<LinhaEdicao> edicao;
    QString tituloEdicao, serieEdicao;
    int32_t chaveEdicao = 0;
    bool ExibaEdicaoReducaoZ(int32_t chave);
    void EditeValorEdicao();         // double click or Enter: editing is refused
    void DesfacaEdicao(int linha);    // Ctrl+Z
    void RecalculeEdicaoReducaoZ();
    QString ReturnValorEdicao(const QString& identificador) const;

    // --- Recalculation of the selected day (F8) ---
    bool RecalculeReducaoZ();

    // --- Search ---
    void Localize(const QString& data);

    // --- Coupons moved between ECF numbers (Ctrl+N) ---
    AlteracaoECF alteracao;
    // The first field that fails, with its message shown; empty when all pass.
    QString ValideAlteracaoECF();
    bool SalveAlteracaoECF();

    // The check-value message of the selected row (K).
    QString ValidacaoChecksum() const;

    // F10: the automatic processing of missing days, opened by the window.
    std::function<void()> abraProcessamentoAutomatico;

private:
    void carregue(int64_t inicio, int selecionar);
    int32_t chaveSelecionada() const;

    bool calculo1_ = false;
    RegReducaoZ calculado_;
    QVector<LinhaTotalizadorZ> linhasCalculadas_;
    QVector<LinhaLista> linhas_;
    int selecionada_ = -1;
    int64_t inicio_ = 0;
    Painel painel_ = Painel::Lista;
};
