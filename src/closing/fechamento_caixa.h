#pragma once
// The closing of a shift ("Fechamento de Caixa") without a screen: the gate the open registers
// list runs, the shift loaded (its entries from CAIXAS_LANCAMENTOS.DAT below 2 000 000 or from the
// table above, its coupons' items from CUPOM_PRODUTOS.DAT), the final totalizers typed or read
// through the automation, and "(F4) Fechar Caixa": the checks, the declared amounts, the
// difference coupons, the tank readings, the change cheques and the shift row closed.
//
// A closing cut short at any step can be run again: the record files are written before the
// shift row is closed, each write finding what an earlier attempt left, and the row's update is
// the one step that makes the shift closed.
#include "cash/fechamento/partes_fechamento.h"
#include "common/valor.h"
#include "data/records/layouts_caixas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class ContagemEstoque;

class FechamentoCaixa {
public:
    enum class Pagina { Encerrantes = 0, Produtos = 1 };
    enum class Fim { Fechado, Voltou, Saiu, Finalizado };

    FechamentoCaixa();
    ~FechamentoCaixa();
    FechamentoCaixa(const FechamentoCaixa&) = delete;
    FechamentoCaixa& operator=(const FechamentoCaixa&) = delete;
    // The closing on screen, when there is one.
    static FechamentoCaixa* instancia();

    // --- Loading ---
    // The number of the shift's entries copied from the table (0 for the older file's shifts).
    int CarregueTurno(int32_t turno);
    void CarregueBicos();
    // -1 when the query fails.
    static int32_t UltimoCupomCaixa(int32_t turno);
    // A click on the register's name: the expected totalizers from the database, one per line.
    void CaixaClick();
    // -1 when the query fails.
    static int32_t QtdeLancamentosCaixa(int32_t turno);
    // respondeu false when the query failed.
    static bool VendasOutroTerminalDuranteFechamento(int32_t turno, int32_t chave, bool& respondeu);

    // --- Final totalizers ---
    void selecione(int linha);
    int selecionada() const { return selecionada_; }
    // Enter or double click on the list: the entry opens for the selected nozzle; false when refused.
    bool BicosDblClick();
    bool digitacaoVisivel() const { return digitacao_; }
    QString AtualReal() const { return atualReal_; }
    void digiteEncerrante(const QString& texto) { atualReal_ = texto; }
    // Enter in the entry: the value registered (false when refused, the entry stays open).
    bool AtualRealConfirme();
    // Esc in the entry: back to the system final totalizer.
    void AtualRealCancele();
    // The value registered for a nozzle as typed or read (the entry's checks and messages).
    bool RegistreEncerrante(int linha, Valor valor);
    bool VerifiqueMargemSegurancaDigitados();
    Valor CalculeValorDiferencaEncerrantes();
    void LeiaEncerrantesAutomacao();
    void btnLeituraEncerrantesClick();
    // The nozzle list taking the keyboard: the automation's reading pass, the first time.
    void BicosEnter();
    bool VerifiqueEncerrantesNaoLidos();
    bool EmitaDiferencaEncerrantes();
    bool ExecuteMedicaoTanquesFechamento();

    // --- Stock count (page "Produtos", when the back office asks for it) ---
    ContagemEstoque* contagem() const { return contagem_.get(); }
    // "(F4) Prosseguir": the count checked, then the totalizers' page.
    bool btnNextClick();
    // The shortages sold in one coupon; true when the closing may go on.
    bool EmitaDiferencaEstoque();

    // --- The closing sequence ---
    Fim btnOkClick();
    bool EncerreCaixaTotal();
    // The form closes: the lock file and the shift's flag are let go.
    void FormClose();
    // Esc on the page.
    bool btnESCClick();

    // --- What the screen shows ---
    int32_t CodigoCaixa = 0;
    RegCaixaTotal CaixaREG;
    int QtdeLancamentosCarregados = 0;
    int32_t UltimoCupomInicio = 0;
    QStringList EncerrantesDigitados, BicosLidos, MedicoesTanques;
    Valor ValorEmMaosInformado, TrocoFinal;
    bool LeituraAutomaticaFeita = false, DiferencaNaoAutorizada = false, TelaCheia = false;
    QString Caixa, Func;
    // Maos: the money the drawer should hold; OutrasFormas: what the shift took in cards and other
    // forms, in Total but not in the drawer.
    Valor Abertura, Sangrias, Reforcos, Vendas, Total, Maos, OutrasFormas;
    bool MaosVisivel = true;
    QList<LinhaBicoFechamento> Bicos;
    Pagina pagina = Pagina::Encerrantes;
    bool btnOkHabilitado = false, btnCancelarHabilitado = true, btnLeituraHabilitado = true;
    bool btnLeituraVisivel = false;
    bool fechado() const { return fechado_; }

    std::function<void()> aoMudar;
    std::function<void()> aoFechar;

private:
    void mudou();
    void feche();
    // The lock file and the shift's flags let go (again: harmless).
    void libereTravas();
    void volteAoFormulario(bool desfazerRotulos);
    void desfacaRotulos();
    void facaAjusteRotulos(Valor valor);
    Fim saia();
    bool litrosDiferenca(const LinhaBicoFechamento& l, Valor preco, Valor& litros, Valor& valor,
                         bool semEmitidos = false) const;
    // The shift's entries counted just before this closing's own coupons, and after them: the
    // entries they brought are no other station's.
    void anoteLancamentosAntesDaEmissao();
    void registreDiferencasEmitidas();
    bool confirmeLancamentosCarregados();
    Valor precoBico(const LinhaBicoFechamento& l, bool avisar) const;

    std::unique_ptr<ContagemEstoque> contagem_;
    int selecionada_ = -1;
    bool digitacao_ = false;
    QString atualReal_;
    bool fechado_ = false;
    bool ajusteFeito_ = false;
    Valor ajuste_;
    bool medicaoFeita_ = false;
    // Rows and litres of the differences being sold, counted as sold once their coupons are.
    QList<QPair<int, Valor>> emitindo_;
    int32_t lancamentosAntesEmissao_ = -1;
};

// The gate of the open registers list: the checks, the lock file, the shift's flag, then the
// closing loaded on the shift; nullptr when refused (the operator was told).
std::unique_ptr<FechamentoCaixa> IniciarFechamentoCaixa(int32_t turno);

struct RelatorioCaixaFechamento;
// The closing's last word: the shift closed, and where its report went.
QString MensagemCaixaFechado(const QString& caixa, int32_t turno, const RelatorioCaixaFechamento& relatorio);
