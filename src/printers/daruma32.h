#pragma once
// The Daruma printers' library (Daruma32): the calls the FS345 (model 8) and FS-600 (model 15)
// drivers make. Every call
// answers 1 when done and 0 when the printer did not answer; any other value is the library's own
// failure. A reading writes its answer into the caller's buffer, never past its size. The library
// keeps its port in its own settings (Daruma_Registry_Porta).
#include <QByteArray>
#include <QString>

class BibliotecaDaruma32 {
public:
    virtual ~BibliotecaDaruma32() = default;

    virtual int Daruma_Registry_Porta(const QString& porta) = 0;

    virtual int Daruma_FI_ProgramaHorarioVerao() = 0;
    virtual int Daruma_FI_ProgramaTruncamento() = 0;
    virtual int Daruma_FI_ProgramaArredondamento() = 0;
    // Groups of a two-character index and the rate in hundredths (4 digits), joined by ",".
    virtual int Daruma_FI_LerAliquotasComIndice(QByteArray& aliquotas) = 0;
    // The rate as four digits (1800); iss 1 for an ISS rate.
    virtual int Daruma_FI_ProgramaAliquota(const QString& aliquota, int iss) = 0;
    virtual int Daruma_FI_ProgramaFormasPagamento(const QString& formas) = 0;
    virtual int Daruma_FI_EqualizaFormasPgto() = 0;

    virtual int Daruma_FI_AbreCupom(const QString& documento) = 0;
    // tipo "D": a discount of valor percent of the item; "A": a surcharge of valor.
    virtual int Daruma_FI_VendeItemTresDecimais(const QString& codigo, const QString& descricao,
                                                const QString& aliquota, const QString& quantidade,
                                                const QString& preco, const QString& tipo, const QString& valor) = 0;
    virtual int Daruma_FI_CancelaItemAnterior() = 0;
    virtual int Daruma_FI_CancelaItemGenerico(const QString& item) = 0;
    virtual int Daruma_FI_CancelaCupom() = 0;
    // The subtotal in cents in its first 14 characters.
    virtual int Daruma_FI_SubTotal(QByteArray& subtotal) = 0;
    // The COO in its first 6 characters.
    virtual int Daruma_FI_NumeroCupom(QByteArray& coo) = 0;
    virtual int Daruma_FI_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) = 0;
    virtual int Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) = 0;
    virtual int Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) = 0;
    // "1" first when a coupon is open.
    virtual int Daruma_FI_StatusCupomFiscal(QByteArray& status) = 0;

    virtual int Daruma_FI_ReducaoZ(const QString& data, const QString& hora) = 0;
    virtual int Daruma_FI_LeituraX() = 0;
    virtual int Daruma_FI_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_) = 0;
    virtual int Daruma_FI_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_) = 0;
    // The serial number in its first 15 characters.
    virtual int Daruma_FI_NumeroSerie(QByteArray& serie) = 0;
    // The date DDMMYY and the time HHMMSS.
    virtual int Daruma_FI_DataHoraImpressora(QByteArray& data, QByteArray& hora) = 0;
    virtual int Daruma_FI_DataHoraReducao(QByteArray& data, QByteArray& hora) = 0;
    // The grand total in cents, 18 digits.
    virtual int Daruma_FI_GrandeTotal(QByteArray& total) = 0;

    virtual int Daruma_FI_Sangria(const QString& valor) = 0;
    virtual int Daruma_FI_Suprimento(const QString& valor, const QString& forma) = 0;
    virtual int Daruma_FI_AbreRelatorioGerencial() = 0;
    // Text of whole 48-column lines, without line ends.
    virtual int Daruma_FI_EnviarTextoCNF(const QString& texto) = 0;
    virtual int Daruma_FI_FechaRelatorioGerencial() = 0;
    virtual int Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                            const QString& coo) = 0;
    virtual int Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) = 0;
    virtual int Daruma_FI_FechaComprovanteNaoFiscalVinculado() = 0;

    // The later version of the library (the FS-600 with its memory tape).
    virtual int Daruma_Registry_AlteraRegistry(const QString& chave, const QString& valor) = 0;
    virtual int Daruma_Registry_AplMensagem1(const QString& texto) = 0;
    virtual int Daruma_Registry_AplMensagem2(const QString& texto) = 0;
    // The folder where RETORNO.TXT is written.
    virtual int Daruma_Registry_Path(const QString& pasta) = 0;
    virtual int Daruma_Registry_MFD_LeituraMFCompleta(const QString& completa) = 0;
    virtual int Daruma_Registry_AlterarRegistry(const QString& secao, const QString& chave, const QString& valor) = 0;
    virtual int Daruma_Registry_RetornaValor(const QString& secao, const QString& chave, QByteArray& valor) = 0;
    // The acknowledgement (6: accepted) and the two status bytes of the last command.
    virtual int Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2) = 0;
    // The extended error code of the last command, a whole number in 4 characters.
    virtual int Daruma_FI_RetornaErroExtendido(QByteArray& erro) = 0;
    // A piece of information by its index, into a buffer of the index's length.
    virtual int Daruma_FIMFD_RetornaInformacao(const QString& indice, QByteArray& valor) = 0;
    virtual int Daruma_FI_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& documento) = 0;
    // desconto: the discount value, or discount "-" surcharge ("0,50-1,00") with tipoDesconto "$".
    virtual int Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                    const QString& tipoQuantidade, const QString& quantidade, int casas,
                                    const QString& preco, const QString& tipoDesconto, const QString& desconto) = 0;
    virtual int Daruma_FI_UsaUnidadeMedida(const QString& unidade) = 0;
    virtual int Daruma_FI_StatusComprovanteNaoFiscalVinculado(QByteArray& status) = 0;
    virtual int Daruma_FI_LeituraMemoriaFiscalSerialData(const QString& inicial, const QString& final_) = 0;
    virtual int Daruma_FI_LeituraMemoriaFiscalSerialReducao(const QString& inicial, const QString& final_) = 0;
    // tipo "DATAM" (dates DDMMYY) or "COO" (six digits).
    virtual int Daruma_FIMFD_DownloadDaMFD(const QString& inicial, const QString& final_, const QString& tipo) = 0;
    // MF.TXT in the "AtoCotepe" folder, dates DDMMYYYY; below 0 the library's reasons.
    virtual int Daruma_FIMFD_GerarMFPAF_Data(const QString& inicial, const QString& final_) = 0;
    // Entries "name (16) value (20)" joined by ",", then the two totals.
    virtual int Daruma_FI_VerificaFormasPagamentoEx(QByteArray& formas) = 0;
    virtual int Daruma_FI_RelatorioGerencial(const QString& texto) = 0;
    virtual int Daruma_FI_SaltarLinhas(int linhas) = 0;
    virtual int Daruma_FIMFD_AcionarGuilhotina() = 0;
    // Character 16 is "0" when the printer is free.
    virtual int Daruma_FI_PalavraStatusBinario(QByteArray& status) = 0;
    // Fields joined by ",": 0 the flag, 1 to 15 as the last reduction's outputs, 13 the date DDMMYY.
    virtual int Daruma_FI_DadosUltimaReducao(QByteArray& dados) = 0;
    virtual int Daruma_FI_RetornaCRO(QByteArray& cro) = 0;
    virtual int Daruma_FI_RetornaCRZ(QByteArray& crz) = 0;
    virtual int Daruma_FI_RetornaGNF(QByteArray& gnf) = 0;
    virtual int Daruma_FI_AcionaGaveta() = 0;
    virtual int Daruma_FI_DataMovimento(QByteArray& data) = 0;
    virtual int Daruma_FI_RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) = 0;
    // Names joined by ","; the entry at p (from 0) is totalizer p + 3.
    virtual int Daruma_FI_VerificaTotalizadoresNaoFiscaisEx(QByteArray& totalizadores) = 0;
    virtual int Daruma_FI_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) = 0;
    virtual int Daruma_FIMFD_ProgramaRelatoriosGerenciais(const QString& nome) = 0;
};

// The library the Daruma FS345 and FS-600 drivers call: the one installed, else, on the station's simulated
// printer, the stand-in over it; nullptr when there is none.
BibliotecaDaruma32* bibliotecaDaruma32();
void instaleBibliotecaDaruma32(BibliotecaDaruma32* biblioteca);
