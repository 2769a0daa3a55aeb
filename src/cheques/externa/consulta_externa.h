#pragma once
// "Consulta de cheques": a cheque consulted with an outside credit-information service before it
// is taken. The screen gathers the responsible employee (with his password), the cheque payment
// form, the cheque from the CMC-7 reader, its value, the issuer's documents, the vehicle and the
// phones; sends one request line over TCP and waits at most 60 s for one answer line, which is
// kept, recorded, graded and shown as a report. The grade is advice only.
//
// One exchange at a time: while one waits, F4 does nothing (each consultation is billed).
// Typed fields lose the service's separator and control characters before they go into the line.
#include "cheques/externa/config_consulta.h"
#include "cheques/externa/respostas_consulta.h"
#include "cheques/externa/registros_consulta.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QTcpSocket;
struct ChequeLido;

struct ServicosConsultaExterna {
    std::function<bool(ChequeLido& cheque)> leitora;
    // The dedicated TEF's consultation of service 0, for the value.
    std::function<void(Valor valor)> consultaTEF;
    // The report's file to the viewer (the PDF viewer when empty).
    std::function<void(const QString& arquivo)> exibaRelatorio;
};
// The program's: the dedicated TEF's consultation, installed at start (the payment area is above).
ServicosConsultaExterna& servicosConsultaExternaPrograma();

class ConsultaChequeExterna final : public QObject {
    Q_OBJECT
public:
    enum class Estado { Ocioso, Conectando, Aguardando };
    enum Pagina { PaginaConsulta = 0, PaginaLista = 1, PaginaConfig = 2 };

    ConsultaChequeExterna(int32_t caixa, int16_t tipoServico, ServicosConsultaExterna servicos = {});
    ~ConsultaChequeExterna() override;

    // The screen's title by service type.
    QString titulo() const;
    // On show: the settings loaded; the page to show first.
    Pagina abra();

    // Fields of the page "CONSULTA".
    QString codFuncionario, funcionarioNome, senha, formaPgto, dataDeposito;
    QString banco, agencia, cc, num, valor, cnpj, identidade, placa, descricaoVeiculo;
    QString dddResidencial, telResidencial, dddComercial, telComercial, dddCelular, telCelular;
    int32_t codPemuFuncionario = 0, codFormaPgto = 0, codPemuFormaPgto = 0, prazoFormaPgto = 0;
    QString cmc7, codCompensacao;

    // Leave handlers; each true when its field is valid now.
    bool saiaFuncionario();
    bool confiraSenha() const;
    // Enter on the payment form (its code); false with the message shown.
    bool informeFormaPagamento();
    // The cheque payment forms to pick: description, code and record index.
    struct FormaCheque {
        QString descricao;
        int32_t codigo = 0, indice = 0, codPemu = 0, prazo = 0;
    };
    QList<FormaCheque> formasCheque() const;
    void escolhaForma(const FormaCheque& forma);
    // Entering "Banco": the reader asked unless a valid line is held.
    bool leiaChequeLeitora();
    void saiaValor();
    void saiaCNPJ();
    void saiaDDD(QString& ddd, QString& numero);
    bool foneValido(const QString& ddd, const QString& numero) const;

    // F4's checks: the field to focus ("CodFuncionario", "Senha", ...) after the message, or
    // empty when all pass.
    QString valideCampos();
    // F4: starts a consultation; false when nothing started (checks failed, one is waiting, type 0
    // done at once, or the settings are missing: then paginaPedida() is PaginaConfig).
    bool consulte();
    // F2.
    void limpe();

    // The request line of the current consultation (MonteRequisicao).
    QString monteRequisicao() const;
    RegConsultaCheque monteRegistro() const;

    Estado estado() const { return estado_; }
    bool ocupada() const { return estado_ != Estado::Ocioso; }
    QString status() const { return status_; }
    QString tempoRestante() const;  // "00:ss", "01:00"; empty when hidden
    int segundosRestantes() const { return segundos_; }
    Pagina paginaPedida() const { return paginaPedida_; }
    int32_t ultimoCodigo() const { return ultimoCodigo_; }
    int16_t ultimoGrau() const { return ultimoGrau_; }
    const RelatorioConsulta& ultimoRelatorio() const { return ultimoRelatorio_; }

    // The countdown's step (every second while waiting).
    void tique();
    // Called with each state change (the view repaints).
    std::function<void()> aoMudar;

    const ConfigConsultaExterna& config() const { return config_; }
    bool configCarregada() const { return configCarregada_; }
    bool recarregueConfig();
    AcessoConfigConsulta acessoConfig;

    int32_t caixa() const { return caixa_; }
    int16_t tipoServico() const { return tipoServico_; }

private:
    void conectado();
    void dadosChegaram();
    void falhaSocket();
    void termine(const QString& mensagem = {});
    void processeResposta();
    void mude();

    int32_t caixa_;
    int16_t tipoServico_;
    ServicosConsultaExterna servicos_;
    ConfigConsultaExterna config_;
    bool configCarregada_ = false;
    Estado estado_ = Estado::Ocioso;
    QString status_;
    QString requisicao_;
    QByteArray resposta_;
    int segundos_ = -1;
    bool mostraTempo_ = false;
    Pagina paginaPedida_ = PaginaConsulta;
    int32_t ultimoCodigo_ = 0;
    int16_t ultimoGrau_ = 0;
    RelatorioConsulta ultimoRelatorio_;
    std::unique_ptr<QTcpSocket> socket_;
    QTimer timer_;
};

// CONFIG.INI "Modulo de Vendas - Consulta e Impressão de Cheques": "VeriCheck_Habilita" on, with
// the service of "VeriCheck_TipoConsulta" (1 or 2; any other value reads as 1).
bool ConsultaChequeOnLineHabilitada(int16_t& tipoServico);

// Shows the report of an answer (the PDF, or the service's error text); the grade.
int16_t ExibaRespostaConsulta(int tipoServico, int32_t codigo, const QString& resposta,
                              const std::function<void(const QString&)>& exibaRelatorio,
                              RelatorioConsulta* relatorio = nullptr);

// Removes the request line's separator, CR, LF and every other control character from a field.
QString CampoRequisicao(const QString& campo);
