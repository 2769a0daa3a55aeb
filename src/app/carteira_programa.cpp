#include "app/carteira_programa.h"

#include "common/calendario.h"
#include "common/erro.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/erro_bd.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/itau_main.h"
#include "payment/carteira/carteira_digital.h"
#include "payment/carteira/carteira_simulada.h"

namespace {

// The payment screen's orders at the bank, each stored in CARTEIRADIGITAL_ITI_PEDIDO after every
// change the bank confirmed, so the refund screen finds it by its cart.
class ServicoCarteiraEstacao final : public ServicoCarteira {
public:
    bool LocalizeCaixa(const QString& endereco, CaixaCarteira& caixa, QString& erro) override {
        if (!itau()) return simulada_.LocalizeCaixa(endereco, caixa, erro);
        caixa = {};
        const TItauLojaCaixa* c = carteiraDigital().config.loja->LocalizeCaixa(endereco);
        if (!c) return true;
        caixaAtual_ = *c;
        caixa.identificador = c->identificador();
        caixa.qrCode = c->qrCode();
        return true;
    }
    bool CriePedido(const CaixaCarteira& caixa, PedidoCarteira& pedido, QString& erro) override {
        if (!itau()) return simulada_.CriePedido(caixa, pedido, erro);
        return execute(erro, [&] {
            TItauPedido p(BD().FB_ConexaoServerDaThread());
            preenchaCriacao(pedido, p);
            cliente().CriePedido(caixaAtual_, p);
            p.status = StatusCarteira::Aberto;
            p.GraveRegistro();
            pedido.identificador = p.idPedido;
            pedido.status = p.status;
        });
    }
    bool ConsultePedido(PedidoCarteira& pedido, QString& erro) override {
        if (!itau()) return simulada_.ConsultePedido(pedido, erro);
        // Never sent to the bank: the bank does not know it.
        if (pedido.identificador.isEmpty() && pedido.status != StatusCarteira::Criando) {
            pedido.status = StatusCarteira::Desconhecido;
            return true;
        }
        return execute(erro, [&] {
            // A creation whose answer never came: the bank answers the cart sent again with the
            // order it made for it (or makes it now, to be settled as any other).
            if (pedido.identificador.isEmpty()) {
                TItauPedido p(BD().FB_ConexaoServerDaThread());
                preenchaCriacao(pedido, p);
                cliente().CriePedido(caixaAtual_, p);
                pedido.identificador = p.idPedido;
            }
            auto p = armazenado(pedido);
            p->idPedido = pedido.identificador;
            cliente().ConsultePedido(caixaAtual_, *p);
            // The bank's answer must be this order's: its id and its cart; its amount goes back with
            // it, for the payment to take only a paid order of the sale's amount.
            if (p->idPedido != pedido.identificador || p->carrinhoId != int32_t(pedido.numero))
                throw ErroSistema(QStringLiteral("Retorno do servidor não corresponde ao pedido ") + pedido.identificador);
            p->GraveRegistro();
            pedido.status = p->status;
            pedido.valorServico = p->valor;
        });
    }
    bool AltereStatusPedido(PedidoCarteira& pedido, QString& erro) override {
        if (!itau()) return simulada_.AltereStatusPedido(pedido, erro);
        return execute(erro, [&] {
            auto p = armazenado(pedido);
            p->status = pedido.status;
            cliente().AltereStatusPedido(caixaAtual_, *p);
            p->GraveRegistro();
        });
    }
    bool CancelePedido(PedidoCarteira& pedido, QString& erro) override {
        if (!itau()) return simulada_.CancelePedido(pedido, erro);
        return execute(erro, [&] {
            auto p = armazenado(pedido);
            cliente().CancelePedido(caixaAtual_, *p);
            p->GraveRegistro();
            pedido.status = p->status;
        });
    }
    bool EstornePedido(PedidoCarteira& pedido, QString& erro) override {
        if (!itau()) return simulada_.EstornePedido(pedido, erro);
        return execute(erro, [&] {
            auto p = armazenado(pedido);
            // The transaction that paid it is the bank's answer to a query.
            if (p->transacaoId.isEmpty()) cliente().ConsultePedido(caixaAtual_, *p);
            if (p->transacaoId.isEmpty())
                throw ErroSistema(QStringLiteral("Pedido ") + pedido.identificador + QStringLiteral(" sem transação no servidor."));
            cliente().EstorneTransacao(*p);
            p->GraveRegistro();
            pedido.status = p->status;
        });
    }
    int64_t NovoNumeroPedido() override {
        if (!itau()) return simulada_.NovoNumeroPedido();
        int64_t numero = 0;
        QString erro;
        if (!execute(erro, [&] { numero = TItauPedido(BD().FB_ConexaoServerDaThread()).NovoIndexField(); }))
            frmMain().SystemLog(QStringLiteral("Carteira digital: ") + erro);
        return numero;
    }

private:
    static bool itau() { return carteiraDigital().cliente != nullptr; }
    static TItauMain& cliente() { return *carteiraDigital().cliente; }

    template <typename Passo>
    static bool execute(QString& erro, Passo&& passo) {
        try {
            passo();
            return true;
        } catch (const ErroSistema& e) {
            erro = e.mensagem();
        } catch (const ExcecaoBD& e) {
            erro = e.mensagem();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        return false;
    }

    // The order as its creation sends it.
    static void preenchaCriacao(const PedidoCarteira& pedido, TItauPedido& p) {
        p.carrinhoId = int32_t(pedido.numero);
        p.dataHoraCriacao = ReturnSegundosAgora();
        p.municipio = pedido.cidade;
        p.valor = pedido.valor;
        p.valorDesconto = pedido.desconto;
        for (const ItemPedidoCarteira& i : pedido.itens)
            p.itens << TItauPedidoItem{QString::number(i.numero), i.preco, i.quantidade, i.texto};
    }

    // The stored row of the order (its creation time, its transaction), else a new one.
    static std::unique_ptr<TItauPedido> armazenado(const PedidoCarteira& pedido) {
        Conexao* conexao = BD().FB_ConexaoServerDaThread();
        auto p = TItauPedido::LocalizePorCarrinho(int32_t(pedido.numero), conexao);
        if (!p) {
            p = std::make_unique<TItauPedido>(conexao);
            p->carrinhoId = int32_t(pedido.numero);
            p->dataHoraCriacao = ReturnSegundosAgora();
            p->valor = pedido.valor;
            p->valorDesconto = pedido.desconto;
        }
        p->idPedido = pedido.identificador;
        return p;
    }

    CarteiraSimulada simulada_;
    TItauLojaCaixa caixaAtual_;
};

}  // namespace

ServicoCarteira& ServicoCarteiraDaEstacao() {
    static ServicoCarteiraEstacao servico;
    return servico;
}

void InstaleCarteiraDigitalPrograma() { instaleServicoCarteira(&ServicoCarteiraDaEstacao()); }
