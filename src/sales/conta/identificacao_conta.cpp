#include "sales/conta/identificacao_conta.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/travas_fichas.h"
#include "food/food_cfg.h"
#include "sales/conta/frmdav_identificacao.h"

IdentificacaoConta::IdentificacaoConta(bool podeAbrirNova, VendaFicha& venda, int32_t vendedor)
    : podeAbrirNova_(podeAbrirNova), venda_(venda), vendedor_(vendedor) {}

QString IdentificacaoConta::titulo() const {
    return podeAbrirNova_ ? QStringLiteral("   Abrindo nova conta cliente") : QStringLiteral("   Registro de pedido em conta cliente");
}

void IdentificacaoConta::digiteID(const QString& texto) {
    if (somenteLeitura_) return;
    id_ = texto.left(TamanhoMaximo);
    selecionado_ = false;
}

void IdentificacaoConta::libere() {
    okHabilitado_ = true;
    somenteLeitura_ = false;
}

void IdentificacaoConta::Confirme() {
    if (!okHabilitado_ || fechado_) return;
    id_ = id_.trimmed();
    if (id_.isEmpty()) {
        MostreInformacao(QStringLiteral("Informe uma identificação válida!"));
        selecionado_ = true;
        return;
    }
    if (FichaEmUsoNoutroPDV(id_, true)) return;
    // From here this PDV holds the lock file; any refusal below gives it back.
    struct Trava {
        IdentificacaoConta& c;
        ~Trava() {
            if (c.resultado_ != 1) LibereTravaFichaDoPDV(c.id_);
        }
    } trava{*this};
    okHabilitado_ = false;
    somenteLeitura_ = true;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Verificando, aguarde..."));
    // Checked against the settings before any query: a number not configured never reaches the
    // database.
    if (!FoodCFG().ComandaValida(id_)) {
        e.ProcessandoFechar();
        MostreErro('"' + id_ + "\" NÃO é uma identificação de CONTA/COMANDA válida (não cadastrada)!");
        selecionado_ = true;
        libere();
        return;
    }
    int64_t numero = ReturnIndexFicha(id_);
    e.ProcessandoFechar();
    bool nova = false;
    if (numero <= 0 && podeAbrirNova_) {
        // Stored as the look-ups write the number, so that the next identification finds it.
        numero = CrieFichaConsumo(vendedor_, IdentificacaoFichaPadronizada(id_));
        nova = true;
        if (numero <= 0) MostreErro(QStringLiteral("Erro SQL ao abrir conta-cliente!"));
    }
    if (numero > 0) {
        if (RegistreFichaNoCupom(venda_, numero, true)) {
            conta_ = ContaIdentificada{id_, numero, nova};
            resultado_ = 1;
            fechado_ = true;
            return;
        }
        selecionado_ = true;
    }
    libere();
}

void IdentificacaoConta::Cancele() {
    if (!okHabilitado_ || fechado_) return;
    resultado_ = -1;
    fechado_ = true;
}

bool IdentifiqueConta(bool podeAbrirNova, VendaFicha& venda, int32_t vendedor, ContaIdentificada& conta) {
    IdentificacaoConta logica(podeAbrirNova, venda, vendedor);
    TfrmDAV_Identificacao tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmDAV_Identificacao::Nome));
    if (logica.resultado() != 1) return false;
    conta = logica.conta();
    return true;
}
