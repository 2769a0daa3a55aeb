#pragma once
// The Epson fiscal printers' library (InterfaceEpson): the calls the TM-T81 FB II driver makes.
// Every call answers 0 when done and an error code otherwise. Readings write a fixed-width
// answer into the caller's buffer, never past its size; the driver sizes the buffer and takes the
// text up to its first zero byte. Values travel as digit texts with the number of implied
// decimals given beside them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// The library's answer when the printer did not answer at all (off, unplugged): the driver takes
// it as a communication failure and opens the port again on the next operation.
inline constexpr int EpsonSemComunicacao = 0x0001;

class BibliotecaEpsonFiscal {
public:
    virtual ~BibliotecaEpsonFiscal() = default;

    // Port and settings.
    virtual int EPSON_Serial_Abrir_PortaEx() = 0;
    virtual int EPSON_Serial_Fechar_Porta() = 0;
    virtual int EPSON_Fiscal_Mensagem_Aplicacao(const QString& linha1, const QString& linha2) = 0;
    virtual int EPSON_Config_Horario_Verao() = 0;

    // Tables.
    virtual int EPSON_Obter_Tabela_Aliquotas(QByteArray& tabela) = 0;
    virtual int EPSON_Config_Aliquota(const QString& taxa, bool iss) = 0;
    virtual int EPSON_Config_Forma_Pagamento(int vinculado, const QString& numero, const QString& nome) = 0;
    virtual int EPSON_Obter_Tabela_Pagamentos(QByteArray& tabela) = 0;
    virtual int EPSON_Obter_Tabela_NaoFiscais(QByteArray& tabela) = 0;
    virtual int EPSON_Config_Totalizador_NaoFiscal(const QString& nome, int& indice) = 0;
    virtual int EPSON_Obter_Tabela_Relatorios_Gerenciais(QByteArray& tabela) = 0;
    virtual int EPSON_Config_Relatorio_Gerencial(const QString& nome) = 0;

    // Coupon.
    virtual int EPSON_Fiscal_Abrir_Cupom(const QString& documento, const QString& nome, const QString& endereco1,
                                         const QString& endereco2, int posicao) = 0;
    virtual int EPSON_Fiscal_Vender_Item(const QString& codigo, const QString& descricao, const QString& quantidade,
                                         int casasQuantidade, const QString& unidade, const QString& preco,
                                         int casasPreco, const QString& aliquota, int linhas) = 0;
    virtual int EPSON_Fiscal_Desconto_Acrescimo_Item(const QString& valor, int casas, bool desconto,
                                                     bool percentual) = 0;
    virtual int EPSON_Fiscal_Cancelar_Ultimo_Item() = 0;
    virtual int EPSON_Fiscal_Cancelar_Item(const QString& item) = 0;
    virtual int EPSON_Fiscal_Cancelar_Cupom() = 0;
    virtual int EPSON_Fiscal_Obter_SubTotal(QByteArray& subtotal) = 0;
    virtual int EPSON_Obter_Contadores(QByteArray& contadores) = 0;
    virtual int EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const QString& valor, int casas, bool desconto,
                                                         bool percentual) = 0;
    virtual int EPSON_Fiscal_Pagamento(const QString& numero, const QString& valor, int casas,
                                       const QString& descricao1, const QString& descricao2) = 0;
    virtual int EPSON_Fiscal_Imprimir_Mensagem(const QStringList& linhas) = 0;
    virtual int EPSON_Fiscal_Fechar_Cupom(bool cortar, bool adicional) = 0;
    virtual int EPSON_Obter_Estado_Cupom(QByteArray& estado) = 0;

    // Day and readings.
    virtual int EPSON_RelatorioFiscal_ReducaoZ(const QString& data, const QString& hora, int opcao,
                                               QByteArray& resposta) = 0;
    virtual int EPSON_RelatorioFiscal_LeituraX() = 0;
    virtual int EPSON_RelatorioFiscal_Salvar_LeituraX(const QString& arquivo) = 0;
    virtual int EPSON_RelatorioFiscal_Abrir_Dia() = 0;
    virtual int EPSON_Obter_Dados_Impressora(QByteArray& dados) = 0;
    virtual int EPSON_Obter_Hora_Relogio(QByteArray& dataHora) = 0;
    virtual int EPSON_Obter_Dados_Jornada(QByteArray& dados) = 0;
    virtual int EPSON_Obter_Numero_ECF_Loja(QByteArray& numero) = 0;
    virtual int EPSON_Obter_Data_Hora_Jornada(QByteArray& dataHora) = 0;
    virtual int EPSON_Obter_GT(QByteArray& total) = 0;
    // Kinds: 4 and 6 print by reductions, 5 and 7 by dates (6, 7 simplified); 16 to 19 the same
    // into the file named.
    virtual int EPSON_RelatorioFiscal_Leitura_MF(const QString& inicial, const QString& final_, int tipo,
                                                 QByteArray& resposta, const QString& arquivo, uint16_t reservado,
                                                 int tamanho) = 0;
    virtual int EPSON_Obter_Dados_Usuario(QByteArray& dados) = 0;
    virtual int EPSON_Obter_Numero_Usuario(QByteArray& numero) = 0;
    virtual int EPSON_Obter_Versao_SWBasicoEX(QByteArray& versao, QByteArray& data, QByteArray& hora) = 0;
    virtual int EPSON_Obter_Versao_SWBasico(QByteArray& versao) = 0;

    // Reports, vouchers and non-fiscal documents.
    virtual int EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const QString& indice) = 0;
    virtual int EPSON_NaoFiscal_Imprimir_Linha(const QString& linha) = 0;
    virtual int EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(bool cortar) = 0;
    virtual int EPSON_NaoFiscal_Abrir_CCD(const QString& numero, const QString& valor, int casas,
                                          const QString& parcelas) = 0;
    virtual int EPSON_NaoFiscal_Fechar_CCD(bool cortar) = 0;
    virtual int EPSON_NaoFiscal_Sangria(const QString& valor, int casas) = 0;
    virtual int EPSON_NaoFiscal_Fundo_Troco(const QString& valor, int casas) = 0;
    virtual int EPSON_NaoFiscal_Abrir_Comprovante(const QString& documento, const QString& nome,
                                                  const QString& endereco1, const QString& endereco2, int posicao) = 0;
    virtual int EPSON_NaoFiscal_Vender_Item(const QString& indice, const QString& valor, int casas) = 0;
    virtual int EPSON_NaoFiscal_Pagamento(const QString& forma, const QString& valor, int casas,
                                          const QString& descricao1, const QString& descricao2) = 0;
    virtual int EPSON_NaoFiscal_Cancelar_Comprovante() = 0;
    virtual int EPSON_Gaveta_Abrir(int gaveta) = 0;
    virtual int EPSON_Fiscal_Configurar_Codigo_Barras_Mensagem(int a, int b, int altura, int c, int d, int e) = 0;
    virtual int EPSON_NaoFiscal_Imprimir_Codigo_Barras(int tipo, int altura, int a, int b, int c,
                                                       const QString& digitos) = 0;

    // Fiscal files. Kinds: 0 by dates (DDMMYYYY), 2 by COO.
    virtual int EPSON_Obter_Dados_MF_MFD(const QString& inicial, const QString& final_, int tipo, int campos,
                                         int a, int b, const QString& pasta) = 0;
    virtual int EPSON_Obter_Arquivos_Binarios(const QString& inicial, const QString& final_, int tipo,
                                              const QString& arquivoMF, const QString& arquivoMFD) = 0;
    virtual int EPSON_Obter_Arquivo_Binario_MF(const QString& arquivo) = 0;
};

// The library the Epson driver calls: the one installed, else, when CONFIG.INI names the
// simulated printer as the fiscal printer's device, the stand-in over it (recreated when the
// station's folder changes). nullptr when there is none: the port does not open.
BibliotecaEpsonFiscal* bibliotecaEpsonFiscal();
// Installs a library (nullptr puts the default back); the caller keeps ownership.
void instaleBibliotecaEpsonFiscal(BibliotecaEpsonFiscal* biblioteca);
