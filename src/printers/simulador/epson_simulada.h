#pragma once
// The Epson library of this platform: it speaks to the simulated fiscal printer of a folder
// in-process, with the Epson calls, fixed-width answers and its success convention (0 done, else
// an error code). A refusal of the printer answers 0x0100 plus the cause's number; the printer's
// error switch answers as a refusal; a printer that does not answer gives EpsonSemComunicacao;
// the noise switch "CORTE" or "LIXO" spoils the answer of a reading that still says 0. A printer is
// attached to one till: while another process holds it, every call answers EpsonSemComunicacao.
#include "printers/interface_epson.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>
#include <memory>

class EpsonSimulada final : public BibliotecaEpsonFiscal, public LigacaoECFSimulado {
public:
    explicit EpsonSimulada(const QString& pasta);
    ~EpsonSimulada() override = default;

    int EPSON_Serial_Abrir_PortaEx() override;
    int EPSON_Serial_Fechar_Porta() override;
    int EPSON_Fiscal_Mensagem_Aplicacao(const QString& linha1, const QString& linha2) override;
    int EPSON_Config_Horario_Verao() override;

    int EPSON_Obter_Tabela_Aliquotas(QByteArray& tabela) override;
    int EPSON_Config_Aliquota(const QString& taxa, bool iss) override;
    int EPSON_Config_Forma_Pagamento(int vinculado, const QString& numero, const QString& nome) override;
    int EPSON_Obter_Tabela_Pagamentos(QByteArray& tabela) override;
    int EPSON_Obter_Tabela_NaoFiscais(QByteArray& tabela) override;
    int EPSON_Config_Totalizador_NaoFiscal(const QString& nome, int& indice) override;
    int EPSON_Obter_Tabela_Relatorios_Gerenciais(QByteArray& tabela) override;
    int EPSON_Config_Relatorio_Gerencial(const QString& nome) override;

    int EPSON_Fiscal_Abrir_Cupom(const QString& documento, const QString& nome, const QString& endereco1,
                                 const QString& endereco2, int posicao) override;
    int EPSON_Fiscal_Vender_Item(const QString& codigo, const QString& descricao, const QString& quantidade,
                                 int casasQuantidade, const QString& unidade, const QString& preco, int casasPreco,
                                 const QString& aliquota, int linhas) override;
    int EPSON_Fiscal_Desconto_Acrescimo_Item(const QString& valor, int casas, bool desconto, bool percentual) override;
    int EPSON_Fiscal_Cancelar_Ultimo_Item() override;
    int EPSON_Fiscal_Cancelar_Item(const QString& item) override;
    int EPSON_Fiscal_Cancelar_Cupom() override;
    int EPSON_Fiscal_Obter_SubTotal(QByteArray& subtotal) override;
    int EPSON_Obter_Contadores(QByteArray& contadores) override;
    int EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const QString& valor, int casas, bool desconto,
                                                 bool percentual) override;
    int EPSON_Fiscal_Pagamento(const QString& numero, const QString& valor, int casas, const QString& descricao1,
                               const QString& descricao2) override;
    int EPSON_Fiscal_Imprimir_Mensagem(const QStringList& linhas) override;
    int EPSON_Fiscal_Fechar_Cupom(bool cortar, bool adicional) override;
    int EPSON_Obter_Estado_Cupom(QByteArray& estado) override;

    int EPSON_RelatorioFiscal_ReducaoZ(const QString& data, const QString& hora, int opcao,
                                       QByteArray& resposta) override;
    int EPSON_RelatorioFiscal_LeituraX() override;
    int EPSON_RelatorioFiscal_Salvar_LeituraX(const QString& arquivo) override;
    int EPSON_RelatorioFiscal_Abrir_Dia() override;
    int EPSON_Obter_Dados_Impressora(QByteArray& dados) override;
    int EPSON_Obter_Hora_Relogio(QByteArray& dataHora) override;
    int EPSON_Obter_Dados_Jornada(QByteArray& dados) override;
    int EPSON_Obter_Numero_ECF_Loja(QByteArray& numero) override;
    int EPSON_Obter_Data_Hora_Jornada(QByteArray& dataHora) override;
    int EPSON_Obter_GT(QByteArray& total) override;
    int EPSON_RelatorioFiscal_Leitura_MF(const QString& inicial, const QString& final_, int tipo, QByteArray& resposta,
                                         const QString& arquivo, uint16_t reservado, int tamanho) override;
    int EPSON_Obter_Dados_Usuario(QByteArray& dados) override;
    int EPSON_Obter_Numero_Usuario(QByteArray& numero) override;
    int EPSON_Obter_Versao_SWBasicoEX(QByteArray& versao, QByteArray& data, QByteArray& hora) override;
    int EPSON_Obter_Versao_SWBasico(QByteArray& versao) override;

    int EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const QString& indice) override;
    int EPSON_NaoFiscal_Imprimir_Linha(const QString& linha) override;
    int EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(bool cortar) override;
    int EPSON_NaoFiscal_Abrir_CCD(const QString& numero, const QString& valor, int casas,
                                  const QString& parcelas) override;
    int EPSON_NaoFiscal_Fechar_CCD(bool cortar) override;
    int EPSON_NaoFiscal_Sangria(const QString& valor, int casas) override;
    int EPSON_NaoFiscal_Fundo_Troco(const QString& valor, int casas) override;
    int EPSON_NaoFiscal_Abrir_Comprovante(const QString& documento, const QString& nome, const QString& endereco1,
                                          const QString& endereco2, int posicao) override;
    int EPSON_NaoFiscal_Vender_Item(const QString& indice, const QString& valor, int casas) override;
    int EPSON_NaoFiscal_Pagamento(const QString& forma, const QString& valor, int casas, const QString& descricao1,
                                  const QString& descricao2) override;
    int EPSON_NaoFiscal_Cancelar_Comprovante() override;
    int EPSON_Gaveta_Abrir(int gaveta) override;
    int EPSON_Fiscal_Configurar_Codigo_Barras_Mensagem(int a, int b, int altura, int c, int d, int e) override;
    int EPSON_NaoFiscal_Imprimir_Codigo_Barras(int tipo, int altura, int a, int b, int c,
                                               const QString& digitos) override;

    int EPSON_Obter_Dados_MF_MFD(const QString& inicial, const QString& final_, int tipo, int campos, int a, int b,
                                 const QString& pasta) override;
    int EPSON_Obter_Arquivos_Binarios(const QString& inicial, const QString& final_, int tipo,
                                      const QString& arquivoMF, const QString& arquivoMFD) override;
    int EPSON_Obter_Arquivo_Binario_MF(const QString& arquivo) override;

private:
    // One command: journal, fault switches, then the action.
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    // One reading: the same switches, then the buffer is filled (and spoilt when the noise says).
    int leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta);
    // The name of the payment form a two-digit number stands for; empty when none.
    QString nomeForma(const QString& numero) const;

    bool portaAberta_ = false;
    QStringList mensagem_;   // the promotional lines of the coupon being closed
    // The non-fiscal receipt being made: open, its totalizer and value.
    bool comprovanteAberto_ = false;
    int totalizador_ = 0;
    Valor valorComprovante_;
};
