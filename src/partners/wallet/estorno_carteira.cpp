#include "partners/wallet/estorno_carteira.h"

#include "common/calendario.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/rede.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/erro_bd.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/frmcarteiradigital_estorno.h"
#include "partners/wallet/itau_main.h"
#include "server/links/frmclient_server.h"

namespace {

// The screen's own checks, shown as they are.
struct Aviso {
    QString texto;
};

const QString TenteNovamente = QStringLiteral(
    ".\rTente novamente!\rSe o problema persistir, entre em contato com a administração ou com o responsável pela "
    "informática.");

QString mensagemDe(const std::exception& e) {
    if (const auto* s = dynamic_cast<const ErroSistema*>(&e)) return s->mensagem();
    if (const auto* b = dynamic_cast<const ExcecaoBD*>(&e)) return b->mensagem();
    return QString::fromUtf8(e.what());
}

}  // namespace

void EstornoCarteiraDigital::FormShow() {
    carrinho_.clear();
    pedido_.reset();
}

void EstornoCarteiraDigital::digiteCarrinho(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    if (d != carrinho_) pedido_.reset();
    carrinho_ = d.left(10);
}

QString EstornoCarteiraDigital::valorDesconto() const { return pedido_ ? ValorToTexto(pedido_->valorDesconto) : QString(); }
QString EstornoCarteiraDigital::valorPremio() const { return pedido_ ? ValorToTexto(pedido_->valorPremio) : QString(); }
QString EstornoCarteiraDigital::valor() const { return pedido_ ? ValorToTexto(pedido_->valor) : QString(); }

QString EstornoCarteiraDigital::dataHora() const {
    if (!pedido_) return {};
    QString data, hora;
    SegundosToDataHoraTextos(pedido_->dataHoraCriacao, data, hora);
    return data + u' ' + hora;
}

void EstornoCarteiraDigital::Consulta() {
    try {
        if (carrinho_.isEmpty()) throw Aviso{QStringLiteral("Pedido não selecionado.")};
        auto pedido = TItauPedido::LocalizePorCarrinho(TextoToInteiro(carrinho_), BD().FB_ConexaoServerDaThread());
        if (!pedido) throw Aviso{QStringLiteral("Pedido não encontrado.")};
        if (pedido->idPedido.isEmpty()) throw ErroSistema(QStringLiteral("Pedido inválido."));
        pedido_ = std::move(pedido);
    } catch (const Aviso& a) {
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), a.texto, mtWarning, 0, mrOk, mbOK);
    } catch (const std::exception& e) {
        pedido_.reset();
        MostreErro(QStringLiteral("Falha ao consultar pedido na base de dados") + TenteNovamente);
        frmMain().SystemLog(QStringLiteral("Falha ao consultar pedido na base de dados: ") + mensagemDe(e));
    }
}

void EstornoCarteiraDigital::Estorne() {
    // The link's status window tells each step; it stays above every window, so it is hidden
    // before any message shows, whatever the way out.
    struct JanelaStatus {
        JanelaStatus() { mostre(QStringLiteral("Inicializando estorno no servidor Itaú. Aguarde...")); }
        ~JanelaStatus() { TfrmClient_Server::MostreMensagem(QString()); }
        static void mostre(const QString& texto) { TfrmClient_Server::MostreMensagem(texto); }
    };
    QString informacao, falha;
    try {
        JanelaStatus status;
        if (carrinho_.isEmpty() || !pedido_) throw Aviso{QStringLiteral("Selecione um pedido.")};
        TItauMain* cliente = carteiraDigital().cliente.get();
        // An order the till last saw waiting may have been paid since (its answer lost, the
        // operator took another form): the bank tells the transaction that paid it.
        if (pedido_->transacaoId.isEmpty() && cliente && pedido_->status != StatusPedidoItau::Cancelado) {
            QString nome, endereco, erro;
            ReturnNomeIPComputador(nome, endereco, erro);
            if (const TItauLojaCaixa* caixa = carteiraDigital().config.loja->LocalizeCaixa(endereco)) {
                status.mostre(QStringLiteral("Comunicando com servidor Itaú, aguarde..."));
                TItauPedido consultado(BD().FB_ConexaoServerDaThread());
                consultado.idPedido = pedido_->idPedido;
                cliente->ConsultePedido(*caixa, consultado);
                if (consultado.idPedido == pedido_->idPedido && consultado.carrinhoId == pedido_->carrinhoId) {
                    pedido_->status = consultado.status;
                    pedido_->transacaoId = consultado.transacaoId;
                    pedido_->GraveRegistro();
                }
            }
        }
        if (pedido_->transacaoId.isEmpty())
            throw Aviso{QStringLiteral("Esse pedido não pode ser estornado, transação não finalizada.")};
        if (!cliente) throw ErroSistema(QStringLiteral("Carteira digital não configurada."));
        status.mostre(QStringLiteral("Comunicando com servidor Itaú, aguarde..."));
        cliente->EstorneTransacao(*pedido_);
        if (pedido_->status != StatusPedidoItau::Cancelado) throw Aviso{QStringLiteral("Falha ao tentar estornar o pedido.")};
        pedido_->GraveRegistro();
        resultado_ = pedido_->carrinhoId;
        fechado_ = true;
        informacao = QStringLiteral("\r\r Pedido do cainho: ") + QString::number(resultado_) + QStringLiteral("\r") +
                     QStringLiteral(" Estornado com sucesso!");
    } catch (const Aviso& a) {
        informacao = a.texto;
    } catch (const std::exception& e) {
        falha = mensagemDe(e);
    }
    if (!informacao.isEmpty()) {
        MostreInformacao(informacao);
        return;
    }
    MostreErro(QStringLiteral("Falha ao estornar pedido") + TenteNovamente);
    frmMain().SystemLog(QStringLiteral("Falha ao consultar pedido na base de dados: ") + falha);
}

void EstornoCarteiraDigital::Esc() {
    if (pedido_) {
        pedido_.reset();
        carrinho_.clear();
        return;
    }
    fechado_ = true;
}

int32_t EstorneTransacaoCarteira() {
    EstornoCarteiraDigital logica;
    TfrmCarteiraDigital_Estorno tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmCarteiraDigital_Estorno::NomeForma));
    return logica.resultado();
}
