#pragma once
// The driver of model 8, "Daruma FS345 v1.20", over the Daruma32 library (daruma32.h), which
// answers 1 for success. A printer without memory tape: no MFD files, counters or identity
// readings. A failed call shows the library's message and answers 12; a call the printer did not
// answer (0) gives up the port, so the next operation opens it again. The FS-600 driver is this
// one on the later library, with the printer's status in place of the library's messages.
#include "printers/daruma32.h"
#include "printers/driver_ecf.h"

#include <functional>
#include <optional>

class ECF_Daruma_FS345 : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t) override { return true; }
    bool FechaPorta() override { return true; }
    void MostraErro(uint16_t codigo) override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t ProgramaArredondamento(uint16_t porta, bool truncar, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& r) override;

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
    int AbreCupomMostraErro(const QString& texto) override;
    int FechaCupomConferido(const QString& texto, const QString& mensagem) override;
    uint16_t CupomFiscalAberto(uint16_t porta, bool& aberto) override;
    uint16_t DocumentoAberto(uint16_t porta, bool& aberto) override;

    uint16_t ReducaoZ(uint16_t porta, QString& r) override;
    uint16_t LeituraX(uint16_t porta, QString& r) override;
    uint16_t DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) override;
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

    uint16_t RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaRelatorioGerencial(uint16_t porta, QString& r) override;
    uint16_t ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) override;
    uint16_t AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int coo, QString& r) override;
    uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) override;
    uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                         int copias, QString& r) override;
    uint16_t SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) override;

    // The item's adjustment as the library takes it: kind "D" with a percentage of the item or
    // kind "A" with a value; the surcharge less the discount is sent as one. nullopt when the
    // net discount is no percentage of two decimals that gives it back to the cent.
    static std::optional<std::pair<QString, QString>> AjusteItem(Valor bruto, Valor desconto, Valor acrescimo);

    int UltimoResultadoDLL = 0;
    QString AliquotaUltimoItem, UltimaFormaPagamento;
    Valor UltimoValorPagamento;

protected:
    int chame(const std::function<int(BibliotecaDaruma32&)>& chamada);
    // A tested call: 0 done, else 12 after the library's message.
    uint16_t teste(const std::function<int(BibliotecaDaruma32&)>& chamada);
    // The failure message of a library result that is not 1.
    virtual void mostreFalha(int resultado);
    std::optional<QString> leia(int n, const std::function<int(BibliotecaDaruma32&, QByteArray&)>& chamada);
    uint16_t venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                   const QString& quantidade, const QString& preco, const QString& desconto, bool percentual,
                   const QString& acrescimo, bool departamento);
};

// The driver the program installs for model 8.
ECF_Daruma_FS345& DriverDarumaFS345();
