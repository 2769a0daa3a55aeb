#pragma once
// The BemaFI32 library of this platform: it speaks to the simulated fiscal printer of a folder
// in-process. Answers, status bytes and buffers follow what the layer reads of the vendor
// library; a refusal of the printer comes back as 1 with the status bits of its cause, except
// where the library has a code of its own (rate -3, payment form -24, totalizer -25), and the
// printer's error switch as -27 ("status other than 6,0,0"). A printer is attached to one till:
// while another process (a till or the serial program) holds it, every call answers -6.
#include "printers/bemafi32.h"
#include "printers/simulador/ecf_simulado.h"

#include <functional>
#include <memory>

// Test seam: told of each command before it reaches the printer and after the printer carried it
// out (its state saved), with the command's name; crash tests end the process there.
using PassoComandoECFSimulado = std::function<void(bool executado, const QString& comando)>;
void instalePassoComandoECFSimulado(PassoComandoECFSimulado passo);

class BemaFI32Simulada : public BibliotecaBemaFI32 {
public:
    explicit BemaFI32Simulada(const QString& pasta);
    ~BemaFI32Simulada() override;
    ECFSimulado& impressora() { return *ecf_; }

    int AbrePortaSerial() override;
    int FechaPortaSerial() override;
    int VersaoDll(QByteArray& versao) override;
    int ProgramaIdAplicativoMFD(const QString& id) override;
    int RetornoImpressora(int& ack, int& st1, int& st2) override;
    int RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3) override;
    int VerificaEstadoImpressora(int& ack, int& st1, int& st2) override;
    int ResetaImpressora() override;

    int AbreCupomMFD(const QString& cpf, const QString& nome, const QString& endereco) override;
    int AbreCupom(const QString& cpf) override;
    int VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                              const QString& preco, const QString& quantidade, const QString& acrescimo,
                              const QString& desconto, const QString& departamento, const QString& unidade) override;
    int CancelaItemAnterior() override;
    int CancelaItemGenerico(const QString& item) override;
    int CancelaCupom() override;
    int SubTotal(QByteArray& subtotal) override;
    int IniciaFechamentoCupomMFD(const QString& tipo, const QString& modo, const QString& acrescimo,
                                 const QString& desconto) override;
    int IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) override;
    int EfetuaFormaPagamento(const QString& forma, const QString& valor) override;
    int TerminaFechamentoCupom(const QString& mensagem) override;
    int FechaCupom(const QString& forma, const QString& tipo, const QString& modo, const QString& ajuste,
                   const QString& pago, const QString& mensagem) override;
    int AcrescimoDescontoItemMFD(const QString& item, const QString& tipo, const QString& modo,
                                 const QString& valor) override;
    int NumeroCupom(QByteArray& coo) override;

    int ProgramaHorarioVerao() override;
    int ProgramaTruncamento() override;
    int ProgramaArredondamento() override;
    int VerificaTruncamento(QByteArray& flag) override;
    int RetornoAliquotas(QByteArray& aliquotas) override;
    int VerificaIndiceAliquotasIss(QByteArray& indices) override;
    int ProgramaAliquota(const QString& aliquota, int iss) override;
    int ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) override;

    int ReducaoZ(const QString& data, const QString& hora) override;
    int LeituraX() override;
    int LeituraXSerial() override;
    int AberturaDoDia(const QString& valor, const QString& forma) override;

    int DataHoraImpressora(QByteArray& data, QByteArray& hora) override;
    int DataHoraReducao(QByteArray& data, QByteArray& hora) override;
    int DataMovimento(QByteArray& data) override;
    int NumeroSerieMFD(QByteArray& serie) override;
    int NumeroSerie(QByteArray& serie) override;
    int NumeroCaixa(QByteArray& caixa) override;
    int NumeroReducoes(QByteArray& reducoes) override;
    int GrandeTotal(QByteArray& total) override;
    int VerificaFormasPagamentoMFD(QByteArray& formas) override;
    int VerificaRelatorioGerencialMFD(QByteArray& relatorios) override;
    int VerificaRecebimentoNaoFiscal(QByteArray& totalizadores) override;

    int RelatorioGerencial(const QString& texto) override;
    int AbreRelatorioGerencialMFD(const QString& indice) override;
    int FechaRelatorioGerencial() override;
    int NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) override;
    int AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) override;
    int UsaComprovanteNaoFiscalVinculado(const QString& texto) override;
    int FechaComprovanteNaoFiscalVinculado() override;
    int AcionaGuilhotinaMFD(int modo) override;
    int ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) override;
    int CodigoBarrasCODE128MFD(const QString& codigo) override;
    int Suprimento(const QString& valor, const QString& forma) override;
    int Sangria(const QString& valor) override;
    int NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) override;
    int RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) override;
    int AcionaGaveta() override;

    int LeituraMemoriaFiscalDataMFD(const QString& inicial, const QString& final_, const QString& tipo) override;
    int LeituraMemoriaFiscalReducaoMFD(const QString& inicial, const QString& final_, const QString& tipo) override;
    int LeituraMemoriaFiscalSerialDataMFD(const QString& inicial, const QString& final_, const QString& tipo) override;
    int LeituraMemoriaFiscalSerialReducaoMFD(const QString& inicial, const QString& final_,
                                             const QString& tipo) override;
    int DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial, const QString& final_,
                    const QString& usuario) override;
    int FormatoDadosMFD(const QString& origem, const QString& destino, const QString& formato, const QString& tipo,
                        const QString& inicial, const QString& final_, const QString& usuario) override;
    int ArquivoMFD(const QString& origem, const QString& inicial, const QString& final_, const QString& tipo,
                   const QString& usuario, int geracao, const QString& chavePublica, const QString& chavePrivada,
                   int arquivoUnico) override;
    int DownloadMF(const QString& arquivo) override;
    int FormatoDadosMF(const QString& origem, const QString& destino, const QString& formato,
                       const QString& tipoLeitura, const QString& tipoParametro, const QString& inicial,
                       const QString& final_) override;

    int DadosUltimaReducao(QByteArray& dados) override;
    int DadosUltimaReducaoMFD(QByteArray& dados) override;
    int MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) override;
    int CNPJMFD(QByteArray& cnpj) override;
    int DataHoraGravacaoUsuarioSWBasicoMFAdicional(QByteArray& usuario, QByteArray& softwareBasico,
                                                    QByteArray& memoriaAdicional) override;
    int NumeroSubstituicoesProprietario(QByteArray& numero) override;
    int VersaoFirmwareMFD(QByteArray& versao) override;
    int ContadorCupomFiscalMFD(QByteArray& ccf) override;
    int NumeroOperacoesNaoFiscais(QByteArray& gnf) override;
    int ContadorRelatoriosGerenciaisMFD(QByteArray& grg) override;
    int ContadorComprovantesCreditoMFD(QByteArray& cdc) override;

private:
    // One command to the printer: journal, fault switches, then the action.
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    // One reading: the same switches, then the buffers are filled.
    int leitura(const QString& descricao, const std::function<void()>& preencha);
    int status(int& ack, int& st1, int& st2, int& st3, bool doEstado);
    // A file the library writes: after the journal lines of the command in course.
    bool salveArquivo(const QString& arquivo, const QStringList& linhas);
    // Takes the printer for this process; false while another holds it.
    bool conectada();

    std::unique_ptr<ECFSimulado> ecf_;
    int trava_ = -1;
    bool conectada_ = false;
    StatusECF ultimo_;
};

// The stand-in the layer is using now, when it is the simulated one (tests read its printer).
BemaFI32Simulada* bemaFI32Simulada();
// Drops the stand-in, as when the till stops: the next call loads the printer from its folder.
void DescarteBemaFI32Simulada();
