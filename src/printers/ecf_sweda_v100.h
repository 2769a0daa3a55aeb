#pragma once
// The drivers of the older Sweda printers over the swecf library (swecf.h): model 2, "Sweda v1.0"
// (or the IFS-9000I under its switch), and model 5, "Sweda v0.3". They write every command of the
// Sweda command language themselves, open the port around each command, and learn the outcome from
// the reply file STATUS.RET their transport writes after every reply. The V1.0 driver keeps a
// communication log while LOGECF.ON exists.
//
// A problem the printer tells only in its reply, a payment that was not registered and a close
// that stopped half way are failures (12), not a silent 0; a value that does not fit its field is
// refused before anything is sent; a table read in part is no table; long report lines go on in the
// next line.
#include "printers/driver_ecf.h"

#include <optional>

class DriverSwedaSwecf : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t) override { return FechaPorta(); }
    bool FechaPorta() override;
    void MostraErro(uint16_t codigo) override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t VerificaEstado(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nomes, QString& r) override;
    uint16_t LeFormasPagamento(uint16_t porta, QString& r) override;
    uint16_t LeTotalizadoresNaoFiscais(uint16_t porta, QString& r) override;
    uint16_t ProgramaDepartamentos(uint16_t porta, const QString& texto, QString& r) override;

    uint16_t AbreCupom(uint16_t porta, const QString& documento, const QString& nome, const QString& endereco,
                       QString& r) override;
    uint16_t VendeItem(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                       const QString& quantidade, const QString& preco, const QString& unidade,
                       const QString& desconto, const QString& acrescimo, uint16_t valorProduto, QString& r) override;
    uint16_t VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                   const QString& aliquota, const QString& quantidade, bool fracionada,
                                   const QString& preco, const QString& unidade, const QString& desconto,
                                   bool percentual, const QString& acrescimo, const QString& totalItem,
                                   uint16_t valorProduto, QString& r) override;
    uint16_t VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                              Valor quantidade, Valor preco, Valor total, Valor desconto, Valor acrescimo,
                              const QString& unidade, uint16_t valorProduto, QString& r) override;
    uint16_t CancelaItemAnterior(uint16_t porta, QString& r) override;
    uint16_t CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) override;
    uint16_t CancelaCupom(uint16_t porta, QString& r) override;
    uint16_t SubTotal(uint16_t porta, QString& r) override;
    uint16_t NumeroCupom(uint16_t porta, QString& r) override;
    uint16_t IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) override;
    uint16_t EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& r) override;
    uint16_t TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) override;
    uint16_t FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago, const QString& mensagem,
                        QString& r) override;
    uint16_t CupomFiscalAberto(uint16_t porta, bool& aberto) override;

    uint16_t ReducaoZ(uint16_t porta, QString& r) override;
    uint16_t LeituraX(uint16_t porta, QString& r) override;
    uint16_t ReducaoZPendente(uint16_t porta, bool& pendente) override;
    uint16_t DataHoraReducao(uint16_t porta, QString& r) override;
    uint16_t LeVariavel(uint16_t porta, const QString& variavel, QString& r) override;
    uint16_t NumeroSerie(uint16_t porta, QString& r) override;
    uint16_t GrandeTotal(Valor& total) override;
    uint16_t LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                      QString& r) override;
    uint16_t LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                         QString& r) override;
    uint16_t LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                            QString& r, QStringList& linhas) override;
    uint16_t LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                               QChar tipo, QString& r, QStringList& linhas) override;

    uint16_t AbreRelatorioGerencial(uint16_t porta, QString& r) override;
    uint16_t RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaRelatorioGerencial(uint16_t porta, QString& r) override;
    uint16_t ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) override;
    uint16_t AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int coo, QString& r) override;
    uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) override;
    uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                         int copias, QString& r) override;
    uint16_t SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) override;

    // The first line of STATUS.RET, the file then deleted.
    QString LeArquivoStatus();
    // A rate text as its four digits ("7" 0700, "18,5" 1850); empty when it is none.
    static QString FormataAliquota(const QString& aliquota);
    // The state text and failure mark of one reply, as the transport writes STATUS.RET.
    struct Classificacao {
        QString estado;
        bool recusa = false;
    };
    static Classificacao ClassifiqueResposta(const QString& resposta);

    QString BlocoPagamentos;
    int UltimaFormaPagamento = 0;
    bool SuprimirMensagemErro = false;
    // The last answer came whole, up to its closing "}".
    bool RespostaInteira = false;

protected:
    explicit DriverSwedaSwecf(bool v03) : v03_(v03) {}
    bool v03() const { return v03_; }
    bool ifs9000i() const;

    // Writes the command, reads the reply, keeps STATUS.RET: 1 when the write failed or the printer
    // refused, else 0.
    int envie(const QString& comando);
    // The first line of STATUS.RET, the file kept; empty when there is none.
    QString leiaStatus() const;
    void apagueStatus() const;
    // Open, send, close: 10, 11, 15 or 0. leia: the reply file taken into r (kept when manter).
    enum class Retorno { Nenhum, Mantido, Tomado };
    uint16_t comando(uint16_t porta, const QString& texto, Retorno retorno, QString& r);
    // A reply of data read whole: the state text of the last command, nullopt when it is shorter
    // than ate (a cut reply is no reply).
    std::optional<QString> campo(const QString& resposta, int de, int ate) const;

private:
    uint16_t vendaValores(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                          Valor quantidade, Valor preco, Valor total, const QString& marca, QString& r);
    uint16_t leiaTabela(uint16_t porta, const QList<std::tuple<QString, int, int>>& partes, QString& texto);
    // The [nn-name] list of the payment forms, the V0.3 way.
    uint16_t formasV03(uint16_t porta, QString& r);
    uint16_t linhasRelatorio(const QStringList& linhas, int largura);
    uint16_t vinculado(uint16_t porta, const QStringList& linhas, int largura);
    uint16_t estadoV10(uint16_t porta, QString& linha);
    uint16_t terminaComMensagem(uint16_t porta, const QString& mensagem, QString& r);
    // Sent up to n times, pausa ms apart while it fails, within one deadline.
    int repita(const QString& texto, int n, int pausa);
    void registreLog(const QString& sentido, const QString& texto) const;

    bool v03_;
};

class ECF_Sweda_V100 final : public DriverSwedaSwecf {
public:
    ECF_Sweda_V100() : DriverSwedaSwecf(false) {}
    int AbreCupomMostraErro(const QString& texto) override;
    int FechaCupomConferido(const QString& texto, const QString& mensagem) override;
};

class ECF_Sweda_V03 final : public DriverSwedaSwecf {
public:
    ECF_Sweda_V03() : DriverSwedaSwecf(true) {}
    bool FechaPorta() override { return true; }
};

// The drivers the program installs for models 2 and 5.
ECF_Sweda_V100& DriverSwedaV100();
ECF_Sweda_V03& DriverSwedaV03();
