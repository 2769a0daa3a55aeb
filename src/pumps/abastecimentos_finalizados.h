#pragma once
// The finished fuelings list without a screen: the fuelings the automation finished and no
// coupon settled yet, from the automation database or, without it, from the module's
// ABASTECIMENTO_ALL file; the selection, the search by value, the summaries, and the choice,
// which in mode 0 rings the chosen fuelings up on the sales screen (each one reserved and
// marked for this till first, so a fueling another till or a handheld holds is never sold
// twice). TfrmQEVO_ListaAbastecimentos_Pendentes draws it.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class RegistroNotasSerieD;

struct LinhaFinalizado {
    // 0 nozzle, 1 description, 2 time (day), 3 litres, 4 price, 5 total; database only: 6 final
    // totalizer, 7 day number, 8 minutes, 9 fueling key.
    QStringList colunas = QStringList(10);
    int32_t codigo = 0;
    bool selecionada = false;
};

// What the screens that open the list in modes 2, 3 and 5 give it, and the EssoCARD terminal's
// link; a hook left empty means that screen is not open.
struct ServicosFinalizados {
    // Mode 2: the calibration form takes the chosen fueling.
    std::function<void(const LinhaFinalizado&)> PreenchaAfericao;
    // Mode 5: the consumer-invoice register takes the chosen fueling.
    std::function<void(const LinhaFinalizado&)> PreenchaNotaConsumidor;
    // Mode 5: whether the fueling (its code) is already an item of the invoice being typed.
    std::function<bool(int32_t)> AbastecimentoNaNotaConsumidor;
    // Mode 3: the shift chosen on the open-registers list, 0 when none.
    std::function<int32_t()> CaixaSelecionado;
    // The automatic coupon of the fuelings ("þ"-wrapped codes) on the shift, paid by the form;
    // 0 when it was issued.
    std::function<int(int32_t turno, int32_t forma, bool limpar, const QString& codigos)> EmitaCupomAbastecimento;
    // The EssoCARD card transaction of the chosen fueling; true when it went through.
    std::function<bool(const LinhaFinalizado&)> VendaEssoCard;
    bool UmCombustivelPorCupom = false;
    bool EssoCardHabilitado = false;
    QString EssoCardPasta;          // where the terminal leaves RESP<nozzle>.TXT
    int32_t EssoCardControle = 0;   // the next control number of the exchange
    int32_t EssoCardNumeroECF = 0, EssoCardNumeroCupom = 0;
    bool EmissaoEssoCard = false;   // a coupon of the EssoCARD printer is being stored
    bool EssoCardConfigurado = false;  // the settings above were read from the station's CONFIG.INI
};
ServicosFinalizados& servicosFinalizados();
// The EssoCARD settings from CONFIG.INI's lines (section "EssoCard - Configuracoes"): on unless
// "Ativo" is "N", the exchange folder with its trailing separator; the control number restarts at
// 1 with every run.
void CarregueConfigEssoCard(const QStringList& config);
// The feature the card transaction of the fueling serves.
inline constexpr const char* FuncionalidadeEssoCard = "Abastecimentos finalizados: venda EssoCARD";

class ListaFinalizados {
public:
    enum : int16_t { ModoVenda = 0, ModoAfericao = 2, ModoCupomAutomatico = 3, ModoNotaConsumidor = 5 };

    // Fills the list; false, after telling the operator, when there is nothing to list.
    bool Carregue(int32_t bico, int16_t modo, bool ordenar, bool multiSelecao, bool bancoDeDados);

    // ENTER or a double click. True when the window closes.
    bool ListaDblClick();
    // "E" on the list in mode 3: the chosen fueling paid by an EssoCARD card. True when the
    // window closes.
    bool TransacaoEssoCard();
    // Re-reads the file and drops the selected rows another till took meanwhile.
    bool ListeAbastecimentosRET();
    // The rows in ascending total, the one nearest to the value selected; 0: back to the order read.
    void LocalizeAbastecimentoPorValor(Valor valor);
    void AtualizeResumoSelecao();
    QString LitragemTotalSelecionada() const;
    QString TotalEmReaisSelecionado() const;
    void selecione(int linha, bool selecionada);

    int16_t Modo = 0;
    bool MultiSelecao = true, BancoDeDados = true, LimparValores = false;
    bool Habilitada = true, EmProcessamento = false;
    QString Titulo, Total, Selecionado;
    std::vector<LinhaFinalizado> linhas;
    int linhaAtual = 0;

private:
    bool emitaCupomAutomatico(const std::vector<LinhaFinalizado>& escolhidas);
    bool EmitaCupomEssoCard(const LinhaFinalizado& linha, int32_t forma);
    void adicione(int32_t codigo, const QString& hexa, Valor ppl, Valor volume, Valor valor, int dia, const QString& hora);
    void escrevaTotal();
    QStringList linhasLidas_;  // the rows in the order read, for the search's way back
    std::vector<LinhaFinalizado> lidas_;
};

// Opens the list (nozzle 0: every nozzle) in the given mode; from the automation database when
// it is in use, else from the module's file.
void ExibaAbastecimentosPendentes(int32_t bico, int16_t modo, bool ordenar, bool multiSelecao, bool limpar);

// Mode 5: the chosen fueling fills the consumer-invoice register's entry line and is added.
bool PreenchaNotaSerieD(RegistroNotasSerieD& registro, const LinhaFinalizado& linha);
// The register's fuel typed on a nozzle: its finished fuelings from the automation database in mode 5.
void AbraAbastecimentosNotaSerieD(RegistroNotasSerieD& registro, int32_t bico);
