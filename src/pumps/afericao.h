#pragma once
// The calibration register of a shift: fuel a nozzle dispenses into a measure and that goes back
// to the tank. Each calibration is a record of AFERICAO.DAT under the shift's key, its litres go
// onto the nozzle's totalizer, and a calibration made from an automation fueling writes that
// fueling off. With the pump automation the litres come from the nozzle's finished fuelings,
// chosen on their list. TfrmVendas_Afericao draws it.
#include "common/valor.h"
#include "data/records/layouts_afericao.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct LinhaFinalizado;

// The back office's calibration options (WC6169082.PEMU of the data folder, check-lined): with the
// exclusive user on, calibrations come only from fuelings of that employee (his RFID card at the
// pump), which are never sold, and he may take no part in the till's other work.
struct OpcoesAfericao {
    bool UsuarioExclusivo = false;
    int32_t CodigoUsuarioExclusivo = 0;  // his back-office code
    int32_t CodigoAferidor = 0;          // his identification code, 0 when none
    bool VariacaoObrigatoria = false;
    bool ConfirmaImpressao = false;
    // The exclusive user is in force: a fueling with this seller (back-office code) is his.
    bool ativo() const { return UsuarioExclusivo && CodigoUsuarioExclusivo > 0; }
    bool doAferidor(int32_t vendedor) const { return ativo() && vendedor == CodigoUsuarioExclusivo; }
};
OpcoesAfericao& opcoesAfericao();
// Reads the options when the file is there (all off otherwise) and hands the calibrator's
// identification code to the screens that refuse him. False when the file is missing or fails
// its check.
bool CarregueOpcoesAfericao();

class AfericaoTurno {
public:
    struct BicoTurno {
        int32_t numero = 0, indice = 0;
        QString descricao;
    };
    struct Feita {
        int32_t numero = 0, indice = 0;
        QString descricao, finalidade, volume, encerrante, data, hora;
        QByteArray registro;  // the record as stored, so a cancellation takes this one
    };
    // A fueling this till selected on the pending list, to be registered with the others.
    struct Selecionado {
        int32_t numero = 0, indice = 0, codigoPemuBico = 0, codigoPemuProduto = 0;
        int32_t id = 0, vendedor = 0, data = 0, hora = 0;  // vendedor: the seller's back-office code
        QString sigla, variacao;
        Valor volume, ppl, valor, encerrante, chave;
    };

    // The shift, its register, its responsible and its nozzles; false after the message.
    bool Abra(int32_t turno);
    void ExibaBicoSelecionado(int linha);
    // Enter on the nozzle list: the edit panel of the chosen nozzle.
    bool ListaEnter();
    // Entering the litres: with the automation, the nozzle's finished fuelings in calibration
    // mode; true when the list was offered.
    bool pnEdit_LitrosEnter();
    // The finished fuelings list's choice.
    void PreenchaDoAbastecimento(const LinhaFinalizado& linha);
    bool ValideAfericao();
    // F4 - Registrar; true when the calibration was registered.
    bool pnEdit_btnOkClick();
    // ESC - Cancelar: back to the nozzle list, the panel emptied.
    void CanceleEdicao();

    // The receipt of a calibration as the fiscal printer prints it, in lines of the printer's width.
    static QStringList LinhasComprovanteAfericao(const QString& caixa, const QString& responsavel, int32_t numeroBico,
                                                 const QString& descricaoBico, Valor volume, const QString& finalidade,
                                                 int largura);
    // The fiscal printer's named report "AFERICAO BICO" of one calibration, printed before the receipt.
    static QStringList LinhasAfericaoGerencial(Valor codigoBarras, const QString& produto, int32_t numeroBico,
                                               Valor volume, Valor encerranteFinal, int largura);
    // The named report, then the receipt, of a registered calibration on the fiscal printer.
    void ImprimaComprovanteAfericao(const RegAfericao& r) const;
    void ImprimaAfericaoGerencial(const RegAfericao& r) const;
    static bool TransposicaoEstoque(const QString& finalidade);
    static QString LimiteVariacao(const QString& texto);

    int32_t turno = 0;
    QString Caixa, Func;
    std::vector<BicoTurno> bicos;
    std::vector<Feita> feitas;
    int linhaAtual = -1;
    bool pnEditVisivel = false;
    // The edit panel.
    QString Litros, Finalidade, Variacao;
    Valor Atual;  // the nozzle's totalizer at the end of the fueling
    int32_t DataAutomacao = 0, HoraAutomacao = 0;
    QString ChaveAbastecimento;
    int32_t CodigoAbastecimento = 0;  // the automation fueling calibrated; 0 typed
    int32_t VendedorAbastecimento = 0;  // its seller's back-office code
    QString NumeroIntervencao, Motivo, NomeInterventor, CPF, EmpresaInterventora, CNPJ;
    QString CodigoFuncionario, NomeFuncionario, Senha;
    int32_t indiceFuncionario = 0, codigoPemuFuncionario = 0;
    int32_t codigoPemuBico = 0, codigoPemuProduto = 0;
    QString Cabecalho;
    QString campoFoco;

    int ValorMaximoAfericao = 0;  // litres; 0 no limit
    bool VariacaoObrigatoria = false;
    bool ConfirmaImpressao = false;  // ask before printing the receipt
    // Opens the finished fuelings of the nozzle in calibration mode (tests answer it themselves).
    std::function<void(int32_t bico)> abraListaFinalizados;

    // The employee code left: the name and the hidden values; false when nobody has that code.
    bool CodigoExit(const QString& codigo);

    // --- Several fuelings at once (Ctrl+A on the pending list) ---
    // The fuelings this till selected, checked, and the shift opened; false after the message.
    bool AbraMultiplas(int32_t turno);
    bool ValideAbastecimentosSelecionados();
    // Every fueling to register is the exclusive calibration user's (a typed calibration is none).
    bool AbastecimentosDoAferidor() const;
    bool VerifiqueBicosSelecionados(const QString& bicosDoTurno);
    void ListeAbastecimentosSelecionados();
    // The first row without a variation when the station requires one; -1 when none lacks it.
    int VerifiqueVariacoesInformadas();
    void AtualizeVariacaoLinha(int linha, const QString& texto);
    // F4 in this mode: every row registered; true when the form closes.
    bool RegistreAfericoesSelecionadas();
    // The combined receipt of the calibrations' lines (each seven "þ"-wrapped fields).
    static QStringList LinhasComprovanteMultiplo(const QStringList& linhas, const QString& finalidade,
                                                 const QString& caixa, const QString& responsavel, int largura);
    bool multiplas = false;
    std::vector<Selecionado> selecionados;
    int linhaSelecionado = -1;
    bool ocupado = false;

    // --- Cancellation (Delete on the calibrations done) ---
    // The login, the question and the message of the result; true when cancelled.
    bool CanceleAfericao(int linha);
    // 0 cancelled; 1 no calibrations file; 2 the file could not be rewritten; 3 the totalizer
    // could not be taken back; 4 the calibration is not in the file; 5 record and totalizer taken
    // back but the fueling not returned to the automation (its message shown).
    int CancelarAfericao(int linha);
    // Key D on the calibrations done: the fueling's end totalizer, date and time.
    QString InformacoesAdicionais(int linha) const;
    // The purposes typed, offered as completions of the purpose field; kept between openings in
    // AUTOMACAO.CACHE of the temporary folder.
    QStringList historicoFinalidades;
    void CarregueHistoricoFinalidades();
    void FinalidadeExit();
    bool GuardeHistoricoFinalidades() const;

    // Ctrl+A opens the several-fuelings form for the shift; the program installs it.
    static std::function<void(int32_t turno)>& telaMultiplas();

private:
    void graveIntervencao(RegAfericao& r) const;
    QString linhaComprovanteMultiplo(const Selecionado& s, Valor volume) const;
    bool jaRegistrada(Valor chave) const;
    void listeAfericoes();
    void adicione(int32_t turnoRegistro, const QByteArray& registro);
};
