#pragma once
// The driver of model 9, the Sweda IFS7000 ("Sweda IFS7000 v1.5" or "v1.6"): it writes every
// command of the Sweda command language itself and takes the replies apart by position, over the
// serial library (sersweda.h). An amount that does not fit its field is refused, a table read in
// part is no table, and a close that failed is never answered as closed.
#include "printers/driver_ecf.h"
#include "printers/sersweda.h"

#include <optional>

class ECF_Sweda_V150 final : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t) override { return true; }
    bool FechaPorta() override { return true; }
    void MostraErro(uint16_t codigo) override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& r) override;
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

    // A value as digits with casas implied decimals in a field of n; nullopt when it does not fit.
    static std::optional<QString> Digitos(Valor valor, int casas, int n);
    // The reply's characters de..ate, counted from 1; empty when the reply is shorter.
    QString Campo(int de, int ate) const;

    int UltimoResultadoDLL = 0;
    QString UltimoRetornoECF, BlocoPagamentos, UltimaFormaPagamento;
    QString AliquotaUltimoItem;

private:
    int envie(const QString& comando);
    // Sent up to n times, pausa ms apart while it fails, within one deadline.
    int repita(const QString& comando, int n, int pausa);
    bool mostraErroDLL();
    // 0 when the command went through, 12 after its message otherwise.
    uint16_t teste(const QString& comando);
    uint16_t venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                   const QString& quantidade, const QString& preco, const QString& unidade, const QString& desconto,
                   bool percentual);
    uint16_t linhas(const QStringList& todas);
    uint16_t encerre(const QString& mensagem, int maximo);
};

// The driver the program installs for model 9.
ECF_Sweda_V150& DriverSwedaIFS7000();
