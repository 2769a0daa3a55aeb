#pragma once
// The payment of a fueling chosen on a handheld terminal: the page that takes it (the card request
// form the bridge turns into the terminal's card transaction, or the cash form) and the result of
// the card application's answer or of the cash typed in, with its records and receipts.
#include "handheld/pagina_terminal.h"
#include "handheld/requisicao_terminal.h"

#include "common/valor.h"

#include <QString>

#include <memory>

class ServicoPOS;
class TItauPedido;
struct TItauLojaCaixa;

class PagamentoAbastecimentoPOS {
public:
    enum class Modo { Debito, Credito, Dinheiro, Frota, Carteira };
    // The results of the payment's answer.
    enum Resultado { Pronta = 0, RecebidoInsuficiente = 1, NaoRealizado = 9 };

    explicit PagamentoAbastecimentoPOS(ServicoPOS& servico) : s_(servico) {}

    bool PaginaPagamentoAbastecimento(const QString& chave, PaginaTerminal& p, Modo modo, QString& msg);
    int PGAB_TEFRespostaTransacao(const QString& chave, const RequisicaoTerminal& r, bool pagoEmDinheiro,
                                  QString& msg, PaginaTerminal& p);
    // The "Cancelar" link of the wallet page: the terminal's waiting order cancelled at the wallet.
    bool CarteiraDigital_CancelePedido(const QString& chave, QString& msg, PaginaTerminal& p);
    // The terminal's wallet order let go (menu, login, another payment, "Cancelar"). One the bank
    // knows is asked first: a paid one stays for its fueling's next result, a waiting one goes
    // only once the bank confirmed its cancellation; kept too when the bank cannot be reached.
    enum class Liberacao { Liberado, Pago, Mantido };
    Liberacao LibereCarteira(const QString& chave);
    static const QString FalhaIniciarCarteira;

    // What the wallet order of a fueling carries.
    struct DadosPedidoCarteira {
        Valor valor, valorPagar, ppl, pplPago, volume;
        QString bico, sigla;
    };
    // The terminal's wallet till and order, found or made (the order only in memory until the
    // wallet gives it its identifier); false with the attendant's message.
    bool PrepareCarteira(const QString& chave, const DadosPedidoCarteira& d, std::shared_ptr<TItauPedido>& pedido,
                         TItauLojaCaixa& caixa, QString& msg);

private:
    // The wallet's part of a result: true when it decided the answer (`resultado`); false goes on
    // to record the paid order.
    bool SigaPedidoCarteira(const QString& chave, const std::shared_ptr<TItauPedido>& pedido, int& resultado,
                            QString& msg, PaginaTerminal& p);
    ServicoPOS& s_;
};
