#pragma once
// The opening of a shift ("Abertura de Caixa"): the operator picks a register and a responsible
// employee, types the initial change when the settings ask for it and checks the nozzles the
// shift answers for; saving stores the shift with the nozzles' initial totalizers.
//
// Two tills opening the same register are kept apart by the FLAGS key "ABERTURA_CAIXA=" and the
// register's code, held by the machine's name for a minute; the store itself runs in one
// transaction that first locks that flag row (so nobody can take the flag over until it ends),
// checks again that the register was not opened that day, and inserts the shift with its
// totalizers, all or nothing.
#include "cash/servicos_caixa.h"
#include "common/valor.h"
#include "data/records/layouts_caixas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// --- The exclusive flag of a register's opening -------------------------------------------------

QString ChaveAberturaCaixa(int32_t caixa);

enum class ResultadoExclusividade { Obtida, EmAndamento, ErroBanco };
// Without dialogs: the flag for maquina; EmAndamento fills the holder and its expiry.
ResultadoExclusividade TomeExclusividadeAbertura(int32_t caixa, const QString& maquina, QString& dono,
                                                 int64_t& expiracao);
// The same for this machine, telling the operator when it is refused.
bool ObtenhaExclusividadeAbertura(int32_t caixa);
// Deletes the flag only while the machine holds it.
bool LibereExclusividadeAbertura(int32_t caixa);
bool LibereExclusividadeAbertura(int32_t caixa, const QString& maquina);

// --- Storing a shift ----------------------------------------------------------------------------

struct EncerranteInicial {
    int32_t BicoCodigoPemu = 0;
    Valor Encerrante;
};

enum class ResultadoGravacaoTurno {
    Gravado,
    ExclusividadePerdida,  // the machine no longer holds the register's flag
    JaAbertoNoDia,         // another station opened the register that day meanwhile
    ErroEncerrantes,       // an initial totalizer could not be inserted
    ErroGravacao,          // the shift could not be inserted
};
// Stores the shift (its code already drawn) and its initial totalizers in one transaction,
// holding the flag row of maquina while it runs. Nothing is stored unless everything is.
ResultadoGravacaoTurno GraveTurnoComEncerrantes(const RegCaixaTotal& turno,
                                                const QList<EncerranteInicial>& encerrantes,
                                                const QString& maquina, QString* erro = nullptr);

// "SELECT ... WHERE DATA_ABERTURA= ... AND CAIXA= ..." found no live shift; false when found.
// erroSQL tells a failed query apart.
bool CaixaLivreNoDia(int32_t caixa, int32_t diaSerial, bool& erroSQL);
// No live shift was opened on that date (true also when the query fails, after its message).
bool PrimeiroTurnoDoDia(const QString& data);

// --- Nozzle settings of the registers -----------------------------------------------------------

// CFGBPC.DAT of the data folder into the list of the running program; unchanged when missing
// or empty.
void CarregueCFGBPC();
QStringList& ListaCFGBPC();
// The rest of the first line whose first field is the register's code, trimmed.
QString BicosDoCaixaCFGBPC(int32_t caixa);
// SYSTEM.INI of the program folder: the nozzles last chosen for the register (".3..4.").
QString BicosLembradosDoCaixa(int32_t caixa);
bool GraveBicosDoCaixa(int32_t caixa, const QList<int32_t>& bicos);

// --- Typed values -------------------------------------------------------------------------------

// A money or quantity text as the operator typed it: digits with "." or "," and at most casas
// decimals after the last of them. False, with the message, for anything else.
bool ValideValorDigitado(const QString& texto, int casas, QString& mensagem);

// --- The form's rules ---------------------------------------------------------------------------

// What the opening asks of the areas above the cash area, handed over by whoever opens the window:
// the tank stock a PAF-ECF station types at its implantation and the price change scheduled for
// the register on the opening's day. This base asks neither (a station without pumps).
class EtapasAbertura {
public:
    virtual ~EtapasAbertura() = default;
    // True when the tanks' stock must be typed now; the manual reading of every tank, true when done.
    virtual bool ExigeEstoqueTanquesImplantacao() { return false; }
    virtual bool MedicaoTanquesManual() { return false; }
    // True when a change is scheduled for the register on that day; the change itself, 1 when done.
    virtual bool PrecoProgramadoNaAbertura(const QString&, const QString&) { return false; }
    virtual int AlterePrecoNaAbertura(const QString&, const QString&) { return 0; }
};

class AberturaCaixa {
public:
    // Without steps: none of them is asked.
    explicit AberturaCaixa(EtapasAbertura* etapas = nullptr);

    struct Item {
        QString Descricao;
        int32_t Codigo = 0;
    };
    struct LinhaBico {
        int32_t Index = 0;
        QString Identificacao;
        int32_t CodigoPemu = 0;
        QString CodigoVenda;    // three digits
        Valor Encerrante;       // the registry's current totalizer
        QString TextoEncerrante;
        bool Marcado = false;
    };
    enum class Campo { Caixa, Func, Valor, DataAbertura, Lista };

    static constexpr int AlturaFechada = 250;
    static constexpr int AlturaAberta = 532;

    // Fills the registers and employees; false (after the message) when either file is missing.
    bool CarregueCaixasEFuncionarios();
    // The nozzles no open shift holds (every nozzle when several shifts may share them).
    void CarregueBicosDisponiveis();
    // The form is shown: the initial change field when the settings ask for it, the nozzle
    // settings loaded and the first register's nozzles set up.
    void FormShow();

    void selecioneCaixa(int indice);
    void selecioneFuncionario(int indice);
    void MarqueBicosDoCaixa(int32_t caixa);
    void btnBicosClick();
    // False when the check boxes are locked by the register's settings.
    bool marqueBico(int linha, bool marcado);
    QString ListaBicosSelecionados() const;

    // The initial change as typed; leaving the field normalises it or, for a bad text, keeps
    // the focus on it after the message.
    void definaValor(const QString& texto) { Valor_ = texto; }
    bool ValorExit();
    void definaData(const QString& texto) { DataAbertura_ = texto; }
    void DataAberturaExit();

    bool ValideAbertura();
    // "Abrir (F4)": true when the shift was opened (the result becomes 1).
    bool btnSaveClick();
    void btnCancelClick() { resultado_ = -1; }

    // State for the view.
    const QList<Item>& caixas() const { return caixas_; }
    const QList<Item>& funcionarios() const { return funcionarios_; }
    int caixaSelecionado() const { return caixa_; }
    int funcionarioSelecionado() const { return funcionario_; }
    const QList<LinhaBico>& lista() const { return lista_; }
    const QString& textoValor() const { return Valor_; }
    const QString& textoData() const { return DataAbertura_; }
    QString Cod() const;
    bool valorVisivel() const { return valorVisivel_; }
    bool painelBicosVisivel() const { return painelVisivel_; }
    bool btnBicosVisivel() const { return btnBicosVisivel_; }
    bool btnBicosHabilitado() const { return btnBicosHabilitado_; }
    bool caixaSemBico() const { return semBico_; }
    int altura() const { return painelVisivel_ ? AlturaAberta : AlturaFechada; }
    QString legendaBicos() const;
    bool legendaBicosDestacada() const;  // no nozzle checked: shown in maroon
    int resultado() const { return resultado_; }
    int32_t codigoTurno() const { return codigo_; }

    // The view moves the focus where the rules ask.
    std::function<void(Campo)> aoFocar;
    // The view follows every change of the state.
    std::function<void()> aoMudar;

private:
    int32_t codigoCaixaSelecionado() const;
    int32_t indiceFuncionarioSelecionado() const;
    void escondaPainel();
    void foque(Campo c);
    void mudou();
    bool jaAbertoComMesmasConfiguracoes();
    bool graveTurno(const RegCaixaTotal& turno);
    void imprimaAbertura(bool primeiroDoDia, Valor troco);

    EtapasAbertura* etapas_;
    QList<Item> caixas_, funcionarios_;
    int caixa_ = -1, funcionario_ = -1;
    QList<LinhaBico> lista_;
    QString Valor_ = QStringLiteral("0,00");
    QString DataAbertura_;
    int32_t codigo_ = 0;
    bool valorVisivel_ = true;
    bool painelVisivel_ = false;
    bool btnBicosVisivel_ = true;
    bool btnBicosHabilitado_ = true;
    bool semBico_ = false;
    int resultado_ = 0;
};
