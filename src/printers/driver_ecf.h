#pragma once
// The driver of a fiscal-printer model: one routine per printer operation, named after the
// layer's operation without its "ImpFiscal_" prefix, with the layer's arguments in the layer's
// order (port first, reply text last) and the layer's result codes. The layer hands every
// operation of a model with a driver to the driver installed for that model code and returns
// its answer unchanged.
//
// Every routine here is the stub of an operation the model lacks: it clears its outputs and
// answers 0 (false, 0 or -1 where the contract says so). A driver overrides what its printer
// does. Main thread only.
#include "common/valor.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// The last reduction's data, in the order the layer hands them out.
struct DadosUltimaReducaoECF {
    bool Modo = false;               // 1: the first field is set
    Valor GrandeTotal;               // 2
    Valor Cancelamentos, Descontos;  // 3, 4
    QString Tributos, TotalizadoresParciais;  // 5, 6
    Valor Sangria, Suprimento;       // 7, 8
    QString NaoFiscais, ContadoresNaoFiscais;  // 9, 10
    int32_t COO = 0, GNF = 0, NumeroAliquotas = 0;  // 11, 12, 13
    QString DataMovimento;           // 14, DD/MM/YYYY
    Valor Acrescimo, AcrescimoFinanceiro;  // 15, 16
    int32_t ContadorMFD = 0;         // 17: the counter the MFD printers add
};

class DriverECF {
public:
    virtual ~DriverECF() = default;

    // Port and messages.
    virtual bool ProgramaIdAplicativo(const QString&) { return false; }
    virtual bool AbrePorta(uint16_t) { return true; }
    virtual bool FechaPortaComando(uint16_t) { return true; }
    virtual bool FechaPorta() { return true; }
    virtual void MostraErro(uint16_t) {}

    // Printer settings.
    virtual uint16_t ProgramaHorarioVerao(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ProgramaMoeda(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t ProgramaLinhasEntreCupons(uint16_t, uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ProgramaArredondamento(uint16_t, bool, QString& r) { return limpe(r); }
    // Whether the printer truncates item values; 16 (nothing to read) where the model cannot tell.
    virtual uint16_t LeArredondamento(uint16_t, bool& truncando) {
        truncando = false;
        return 16;
    }
    virtual uint16_t ResetaImpressora(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t VerificaEstado(uint16_t, QString& r) { return limpe(r); }

    // Tables held by the printer.
    virtual uint16_t LeAliquotas(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ProgramaAliquota(uint16_t, const QString&, bool, QString& r) { return limpe(r); }
    virtual void IndiceAliquota(uint16_t, const QString&, bool, QString&) {}
    virtual uint16_t ProgramaFormaPagamento(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t LeFormasPagamento(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t LeTotalizadoresNaoFiscais(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ProgramaDepartamentos(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t ProgramaUnidadeMedida(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual int NomeiaTotalizadorNaoFiscal(uint16_t, const QString&, bool) { return -1; }
    virtual uint16_t CarregaRelatoriosGerenciais(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t NomeiaRelatorioGerencial(uint16_t, int, const QString&, int&) { return 0; }
    virtual uint16_t ListaRelatoriosGerenciais(uint16_t, QStringList& nomes, QStringList& contadores) {
        nomes.clear();
        contadores.clear();
        return 0;
    }

    // Coupon.
    virtual uint16_t AbreCupom(uint16_t, const QString&, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t VendeItem(uint16_t, const QString& /*codigo*/, const QString& /*descricao*/,
                               const QString& /*aliquota*/, const QString& /*quantidade*/,
                               const QString& /*preco*/, const QString& /*unidade*/,
                               const QString& /*desconto*/, const QString& /*acrescimo*/, uint16_t,
                               QString& r) { return limpe(r); }
    virtual uint16_t VendeItemDepartamento(uint16_t, const QString& /*codigo*/, const QString& /*descricao*/,
                                           const QString& /*aliquota*/, const QString& /*quantidade*/,
                                           bool /*fracionada*/, const QString& /*preco*/,
                                           const QString& /*unidade*/, const QString& /*desconto*/,
                                           bool /*percentual*/, const QString& /*acrescimo*/,
                                           const QString& /*totalItem*/, uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t VendeItemValores(uint16_t, const QString& /*codigo*/, const QString& /*descricao*/,
                                      const QString& /*aliquota*/, Valor /*quantidade*/, Valor /*preco*/,
                                      Valor /*total*/, Valor /*desconto*/, Valor /*acrescimo*/,
                                      const QString& /*unidade*/, uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t CancelaItemAnterior(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t CancelaItemGenerico(uint16_t, uint16_t, QString& r) { return limpe(r); }
    virtual bool AcrescimoDescontoItem(uint16_t, Valor) { return false; }
    // The Daruma framework's item discount (kind and type "D$"): 1 done, else its error code.
    virtual int DescontoItem(uint16_t, const QString&, Valor) { return 0; }
    virtual uint16_t CancelaCupom(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t SubTotal(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t NumeroCupom(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t IniciaFechamentoCupom(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t EfetuaFormaPagamento(uint16_t, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t TerminaFechamentoCupom(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t FechaCupom(uint16_t, const QString&, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual int AbreCupomMostraErro(const QString&) { return 0; }
    virtual int FechaCupomConferido(const QString&, const QString&) { return 0; }
    virtual uint16_t CupomFiscalAberto(uint16_t, bool& aberto) { aberto = false; return 0; }
    virtual uint16_t DocumentoAberto(uint16_t, bool& aberto) { aberto = false; return 0; }

    // Day, reductions and readings.
    virtual uint16_t ReducaoZ(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t LeituraX(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t LeituraXSerial(uint16_t, QString& r, QStringList& linhas) { linhas.clear(); return limpe(r); }
    virtual uint16_t AbreDia(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t AberturaDoDia(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ReducaoZPendente(uint16_t, bool& pendente) { pendente = false; return 0; }
    virtual uint16_t DadosUltimaReducao(uint16_t, DadosUltimaReducaoECF& d) { d = {}; return 0; }
    virtual uint16_t DataHoraReducao(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t DataMovimento(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t LeVariavel(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t NumeroSerie(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t NumeroReducoes(uint16_t, int32_t& n) { n = -1; return 11; }
    // The grand total: 0 with the value read, else the failure's code and the value 0.
    virtual uint16_t GrandeTotal(Valor& total) {
        total = {};
        return 11;
    }
    virtual uint16_t LeituraMemoriaFiscalData(uint16_t, const QString&, const QString&, QChar, QString& r) { return limpe(r); }
    virtual uint16_t LeituraMemoriaFiscalReducao(uint16_t, const QString&, const QString&, QChar, QString& r) { return limpe(r); }
    virtual uint16_t LeituraMemoriaFiscalSerialData(uint16_t, const QString&, const QString&, QChar, QString& r,
                                                    QStringList&) { return limpe(r); }
    virtual uint16_t LeituraMemoriaFiscalSerialReducao(uint16_t, const QString&, const QString&, QChar, QString& r,
                                                       QStringList&) { return limpe(r); }

    // Management reports and non-fiscal documents.
    virtual uint16_t RelatorioGerencial(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t AbreRelatorioGerencial(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t FechaRelatorioGerencial(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ImprimaRelatorioGerencial(uint16_t, const QStringList&, int, QString& r) { return limpe(r); }
    virtual uint16_t ImprimeRelatorioGerencialNomeado(uint16_t, const QString&, const QStringList&, int, QString& r) {
        return limpe(r);
    }
    virtual uint16_t AbreComprovanteNaoFiscalVinculado(uint16_t, const QString&, int, QString& r) { return limpe(r); }
    virtual uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ImprimaComprovanteNaoFiscal(uint16_t, int, const QString&, const QStringList&, int, QString& r) {
        return limpe(r);
    }
    virtual uint16_t SangriaSuprimento(uint16_t, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t RecebimentoNaoFiscal(uint16_t, int, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual void AcionaGaveta(uint16_t) {}
    virtual void ConfiguraCodigoBarras() {}
    virtual uint16_t ImprimeCodigoBarras(const QString&, int, QString& r) { return limpe(r); }
    virtual int VerificaPapel() { return 0; }

    // Identity, counters and fiscal files.
    virtual uint16_t MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
        marca.clear();
        modelo.clear();
        tipo.clear();
        return 0;
    }
    virtual Valor CNPJ() { return {}; }
    virtual uint16_t DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                         QChar& memoriaAdicional) {
        usuario.clear();
        substituicoes.clear();
        softwareBasico.clear();
        memoriaAdicional = ' ';
        return 0;
    }
    virtual uint16_t VersaoFirmware(QString& r) { return limpe(r); }
    virtual uint16_t ContadorCupomFiscal(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ContadorOperacoesNaoFiscais(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ContadorComprovantesCredito(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ContadorRelatoriosGerenciais(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ContadorReducoesZ(uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t EspelhoMFD(uint16_t, const QString&, const QString&, uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ArquivoBinarioMFD(uint16_t, const QString&, const QString&, uint16_t, QString& r) { return limpe(r); }
    virtual uint16_t ArquivoBinarioMF(uint16_t, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual uint16_t ArquivoMFAto1704(uint16_t, const QString&, const QString&, QString& r) { return limpe(r); }
    virtual void ConfiguraDarumaFramework() {}
    // The CAT 52 files of a period from the printer's memory (models 27 and 28).
    virtual uint16_t GereArquivoCAT52(uint16_t, const QString&, const QString&, int, const QString&) { return 12; }

protected:
    static uint16_t limpe(QString& r) {
        r.clear();
        return 0;
    }
};

// The driver of a model code; nullptr removes it. The caller keeps ownership.
void instaleDriverECF(uint16_t modelo, DriverECF* driver);
// The driver installed for the code, or nullptr.
DriverECF* driverECF(uint16_t modelo);
