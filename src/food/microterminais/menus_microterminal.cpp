// The screens of the order-pad microterminals: login, main menu, launching products on an account,
// the price check, the browse of an account's items, its total, the cancellation of the waiter's
// last item, the information screen, the logout and the notice.
#include "food/microterminais/thr_microterminal_server.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/senha_protegida.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/requisicoes_fichas.h"
#include "food/food_cfg.h"
#include "food/mesas_bloqueadas.h"
#include "food/microterminais/valores_microterminal.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/produtos/produtos.h"

namespace {

const QString Aviso = QStringLiteral("AVISO.PRESSIONE_QUALQUER_TECLA_PARA_CONTINUAR");
const QString MenuPrincipal = QStringLiteral("MENU_PRINCIPAL.MAIN");

QString nomeTela(const QString& texto) { return UpperCaseSemAcentos(AlinheTextoEsquerda(texto, 16).trimmed()); }

QString quantidadeTela(const QString& quantidade) {
    return quantidade.contains(u'.') ? ValorToTextoMilhar(3, TextoToValor3Dec(quantidade)) : quantidade;
}

QString quantidadeTela(Valor quantidade) {
    return ValorInteiro(quantidade) ? QString::number(quantidade.parteInteira()) : ValorToTextoMilhar(3, quantidade);
}

QString digitoConfirmacao() {
    QString d;
    do d = ReturnDigitosAleatorios(1);
    while (d == u"0");
    return d;
}

// The older form of the record while it is set, else the protected one the till keeps (read only
// here: moving a password to the protected form is the till's, on its main thread).
bool senhaConfere(const RegFuncionario& f, const QString& senha) {
    const QString antiga = f.leia<"SENHA">();
    if (!antiga.trimmed().isEmpty()) return SenhaConfereFormaAntiga(antiga, senha);
    SenhaProtegida protegida;
    return LeiaSenhaProtegidaFuncionario(f, protegida) && SenhaConfere(protegida, senha);
}

}  // namespace

void Thr_MicroTerminal_Server::Pergunte(int t, const QString& titulo, const QString& proximo, const QString& mascara) {
    LimpeTela(t);
    ExibaTexto(t, titulo);
    PosicioneCursor(t, 1, 0);
    sessoes_[t].Estado = proximo;
    InicieEntrada(t, mascara);
}

void Thr_MicroTerminal_Server::EstadoAviso(int t, const QString& retorno) {
    SessaoMicroterminal& s = sessoes_[t];
    s.Estado = Aviso;
    s.EstadoRetorno = retorno;
    InicieEntrada(t, QStringLiteral("X"));
}

void Thr_MicroTerminal_Server::Avise(int t, const QString& linha0, const QString& linha1, const QString& retorno) {
    LimpeTela(t);
    ExibaTexto(t, linha0);
    if (!linha1.isEmpty()) {
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, linha1);
    }
    EstadoAviso(t, retorno);
}

bool Thr_MicroTerminal_Server::ConfiraComanda(int t, QString& identificacao, const QString& retorno) {
    identificacao = identificacao.trimmed();
    if (!FoodCFG().ComandaValida(identificacao)) {
        Avise(t, QStringLiteral("COMANDA"), QStringLiteral("NAO ENCONTRADA"), retorno);
        return false;
    }
    // The terminal tells it itself: no dialog from this thread.
    if (MesaComandaBloqueada(QString::number(FoodCFG().SessaoDaMesaComanda(identificacao)), identificacao, false)) {
        Avise(t, QStringLiteral("COMANDA"), QStringLiteral("BLOQUEADA"), retorno);
        return false;
    }
    return true;
}

void Thr_MicroTerminal_Server::TrateLogin(int t, const QString& passo) {
    SessaoMicroterminal& s = sessoes_[t];
    if (passo == u"MAIN") {
        LimpeTela(t);
        ExibaTexto(t, QStringLiteral("USUARIO:") + s.Usuario);
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, QStringLiteral("SENHA  :"));
        if (s.Usuario.isEmpty()) {
            InicieEntrada(t, QStringLiteral("9999999999"));
            // The code is echoed after its label, the first time too.
            PosicioneCursor(t, 0, 8);
            s.PrimeiroLogin = false;
        }
        s.Estado = QStringLiteral("LOGIN.SENHA");
    } else if (passo == u"SENHA") {
        if (s.Usuario.isEmpty()) {
            if (!ProcesseEntrada(t)) return;
            s.Usuario = s.Entrada;
        }
        PosicioneCursor(t, 1, 8);
        InicieEntrada(t, QStringLiteral("**********"));
        s.Estado = QStringLiteral("LOGIN.VALIDA");
    } else if (passo == u"VALIDA") {
        if (!ProcesseEntrada(t)) return;
        if (s.Entrada.isEmpty()) {
            s.Usuario.clear();
            s.Estado = QStringLiteral("LOGIN.MAIN");
            return;
        }
        RegFuncionario f;
        if (!ReturnFuncionario_ByCodigo(f, TextoToInteiro(s.Usuario))) {
            s.Usuario.clear();
            Avise(t, QStringLiteral("USUARIO INVALIDO"), {}, QStringLiteral("LOGIN.MAIN"));
            return;
        }
        if (!senhaConfere(f, s.Entrada)) {
            Avise(t, QStringLiteral("SENHA INVALIDA"), {}, QStringLiteral("LOGIN.MAIN"));
            return;
        }
        s.PaginaMenu = 1;
        s.Estado = MenuPrincipal;
    }
}

void Thr_MicroTerminal_Server::TrateMenuPrincipal(int t, const QString& passo) {
    SessaoMicroterminal& s = sessoes_[t];
    if (passo == u"MAIN") {
        LimpeTela(t);
        const bool primeira = s.PaginaMenu == 1;
        ExibaTexto(t, primeira ? QStringLiteral("1.VENDA 2.COMAND") : QStringLiteral("4.TOTAL 5.CANCEL"));
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, primeira ? QStringLiteral("3.PRECO 0.PROX") : QStringLiteral("7.INFO  8.SAIR"));
        s.Estado = QStringLiteral("MENU_PRINCIPAL.PROCESSA");
        InicieEntrada(t, QStringLiteral("9"));
    } else if (passo == u"PROCESSA") {
        if (!ProcesseEntrada(t)) return;
        if (s.Entrada.isEmpty()) {
            s.Estado = MenuPrincipal;
            return;
        }
        if (OpcoesBloqueadas.contains(s.Entrada)) {
            Avise(t, QStringLiteral("MENU BLOQUEADO"), {}, MenuPrincipal);
            return;
        }
        switch (TextoToInteiro(s.Entrada)) {
        case 0:
            s.PaginaMenu = s.PaginaMenu == 1 ? 2 : 1;
            s.Estado = MenuPrincipal;
            break;
        case 1: s.Estado = QStringLiteral("MENU_VENDA.COMANDA"); break;
        case 2: s.Estado = QStringLiteral("MENU_CONSULTA_ITENS.MAIN"); break;
        case 3: s.Estado = QStringLiteral("MENU_CONSULTA.MAIN"); break;
        case 4: s.Estado = QStringLiteral("MENU_CONSULTA_COMANDA.MAIN"); break;
        case 5: s.Estado = QStringLiteral("MENU_CANCELA.MAIN"); break;
        case 7: s.Estado = QStringLiteral("MENU_INFO.MAIN"); break;
        case 8: s.Estado = QStringLiteral("MENU_LOGOFF.MAIN"); break;
        default: s.Estado = MenuPrincipal; break;
        }
    }
}

void Thr_MicroTerminal_Server::TrateMenuVenda(int t, const QString& passo) {
    SessaoMicroterminal& s = sessoes_[t];
    const QString produto = QStringLiteral("MENU_VENDA.PRODUTO");
    if (passo == u"COMANDA") {
        Pergunte(t, QStringLiteral("INFORME COMANDA:"), QStringLiteral("MENU_VENDA.COMANDA_PROCESSA"), QString(20, u'9'));
    } else if (passo == u"COMANDA_PROCESSA") {
        QString identificacao;
        if (!ComandaDigitada(t, QStringLiteral("MENU_VENDA.COMANDA"), identificacao)) return;
        s.Comanda = identificacao;
        s.Estado = QStringLiteral("MENU_VENDA.COMANDA_CONFIRMA");
    } else if (passo == u"COMANDA_CONFIRMA") {
        if (ConfirmarComEnter) s.DigitoConfirmacao.clear();
        else if (s.DigitoConfirmacao.isEmpty()) s.DigitoConfirmacao = digitoConfirmacao();
        LimpeTela(t);
        ExibaTexto(t, QStringLiteral("COMANDA: ") + s.Comanda.trimmed());
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, ConfirmarComEnter ? QStringLiteral("(ENTER) CONFIRMA")
                                        : QStringLiteral("(") + s.DigitoConfirmacao + QStringLiteral(") CONFIRMA?"));
        InicieEntrada(t, QStringLiteral("9"));
        s.Estado = QStringLiteral("MENU_VENDA.COMANDA_CONFIRMA_VALIDA_TECLA");
    } else if (passo == u"COMANDA_CONFIRMA_VALIDA_TECLA") {
        if (!ProcesseEntrada(t)) return;
        if (s.Entrada != s.DigitoConfirmacao) {
            Avise(t, QStringLiteral("TECLA INCORRETA"), QStringLiteral("TENTE NOVAMENTE"),
                  QStringLiteral("MENU_VENDA.COMANDA_CONFIRMA"));
            return;
        }
        s.DigitoConfirmacao.clear();
        s.Estado = produto;
    } else if (passo == u"PRODUTO") {
        Pergunte(t, QStringLiteral("INFORME PRODUTO:"), QStringLiteral("MENU_VENDA.PRODUTO_PROCESSA"),
                 QStringLiteral("XXX") + QString(18, u'9'));
    } else if (passo == u"PRODUTO_PROCESSA") {
        if (!ProcesseEntrada(t)) return;
        if (s.Entrada.isEmpty()) {
            s.Estado = QStringLiteral("MENU_VENDA.COMANDA");
            return;
        }
        const EntradaProduto e = LeiaEntradaProduto(s.Entrada);
        s.Quantidade = e.quantidade;
        s.CodigoProduto = e.codigo;
        if (!e.quantidadeValida) {
            Avise(t, QStringLiteral("QUANTIDADE"), QStringLiteral("INVALIDA"), produto);
            return;
        }
        if (!e.codigoValido) {
            Avise(t, QStringLiteral("PRODUTO INVALIDO"), {}, produto);
            return;
        }
        RegProduto p;
        if (!ReturnProdutoMain_ByCodBarraIndexado(TextoInteiroToValor(s.CodigoProduto), p)) {
            Avise(t, QStringLiteral("PRODUTO"), QStringLiteral("NAO ENCONTRADO"), produto);
            return;
        }
        s.IndexProduto = QString::number(p.leia<"INDEXFIELD">());
        LimpeTela(t);
        ExibaTexto(t, nomeTela(p.leia<"DESCRICAO">()));
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, quantidadeTela(s.Quantidade) + QStringLiteral(" X R$") + ValorToTextoMilhar(2, p.leia<"VENDAFINAL">()));
        PosicioneCursor(t, 1, 15);
        ExibaTexto(t, QStringLiteral("?"));
        s.Estado = QStringLiteral("MENU_VENDA.PRODUTO_CONFIRMA");
        InicieEntrada(t, QStringLiteral("X"));
    } else if (passo == u"PRODUTO_CONFIRMA") {
        if (!ProcesseEntrada(t)) return;
        if (!s.Entrada.isEmpty()) {
            Avise(t, QStringLiteral("OPERACAO"), QStringLiteral("ABORTADA"), produto);
            return;
        }
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(TextoToInteiro(s.IndexProduto), p)) {
            Avise(t, QStringLiteral("ERRO NO PRODUTO"), QStringLiteral("TENTE NOVAMENTE"), produto);
            return;
        }
        RegFuncionario f;
        if (!ReturnFuncionario_ByCodigo(f, TextoToInteiro(s.Usuario))) {
            Avise(t, QStringLiteral("ERRO NO USUARIO"), QStringLiteral("TENTE NOVAMENTE"), produto);
            return;
        }
        const int64_t r = AdicioneItemFicha(ConexaoVerificada(), f.leia<"CODIGOPEMU">(), s.Comanda,
                                            TextoToValor3Dec(s.Quantidade), p);
        if (r > 0) Avise(t, QStringLiteral("PRODUTO INCLUIDO"), QStringLiteral("COM SUCESSO"), produto);
        else Avise(t, QStringLiteral("ERRO: ") + QString::number(r), QStringLiteral("TENTE NOVAMENTE"), produto);
    }
}

void Thr_MicroTerminal_Server::TrateMenuConsulta(int t, const QString& passo) {
    SessaoMicroterminal& s = sessoes_[t];
    if (passo == u"MAIN") {
        Pergunte(t, QStringLiteral("CONSULTA PRODUTO:"), QStringLiteral("MENU_CONSULTA.PRODUTO_PROCESSA"), QString(14, u'9'));
    } else if (passo == u"PRODUTO_PROCESSA") {
        if (!ProcesseEntrada(t)) return;
        if (s.Entrada.isEmpty()) {
            s.Estado = MenuPrincipal;
            return;
        }
        RegProduto p;
        if (!CodigoProdutoValido(s.Entrada) ||
            !ReturnProdutoMain_ByCodBarraIndexado(TextoInteiroToValor(s.Entrada), p) ||
            p.leia<"TIPO">() == TipoProduto::Combustivel) {
            Avise(t, QStringLiteral("PRODUTO"), QStringLiteral("NAO ENCONTRADO"), QStringLiteral("MENU_CONSULTA.MAIN"));
            return;
        }
        LimpeTela(t);
        ExibaTexto(t, nomeTela(p.leia<"DESCRICAO">()));
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, QStringLiteral("R$ ") + ValorToTextoMilhar(2, p.leia<"VENDAFINAL">()));
        EstadoAviso(t, MenuPrincipal);
    }
}

// The comanda number a menu typed: false while it is still typed, when it is left empty (back to the
// main menu) or refused; else its identification.
bool Thr_MicroTerminal_Server::ComandaDigitada(int t, const QString& retorno, QString& identificacao) {
    SessaoMicroterminal& s = sessoes_[t];
    if (!ProcesseEntrada(t)) return false;
    if (s.Entrada.isEmpty()) {
        s.Estado = MenuPrincipal;
        return false;
    }
    identificacao = s.Entrada;
    return ConfiraComanda(t, identificacao, retorno);
}

// The comanda a query menu typed, as above, with its open tab in q; false also when it has none (the
// terminal then says so).
bool Thr_MicroTerminal_Server::ComandaConsultada(int t, const QString& inicio, QString& identificacao, ConsultaPtr& q,
                                                 TransacaoPtr& tr) {
    if (!ComandaDigitada(t, inicio, identificacao)) return false;
    if (!BD().FB_CriarQueryConexaoVerificada(conexao_.get(), q, tr) || !ConsulteFichaAberta(identificacao, *q)) {
        Avise(t, QStringLiteral("COMANDA"), QStringLiteral("SEM CONSUMO"), MenuPrincipal);
        return false;
    }
    return true;
}

void Thr_MicroTerminal_Server::TrateMenuConsultaItens(int t, const QString& passo) {
    SessaoMicroterminal& s = sessoes_[t];
    const QString inicio = QStringLiteral("MENU_CONSULTA_ITENS.MAIN");
    if (passo == u"MAIN") {
        Pergunte(t, QStringLiteral("CONSULTA COMANDA:"), QStringLiteral("MENU_CONSULTA_ITENS.COMANDA_PROCESSA"),
                 QString(20, u'9'));
    } else if (passo == u"COMANDA_PROCESSA") {
        QString identificacao;
        ConsultaPtr q;
        TransacaoPtr tr;
        if (!ComandaConsultada(t, inicio, identificacao, q, tr)) return;
        s.Comanda = q->campo(QStringLiteral("INDEXFIELD")).texto();
        s.ItemConsulta = 1;
        s.Estado = QStringLiteral("MENU_CONSULTA_ITENS.MOSTRA_ITEM");
    } else if (passo == u"MOSTRA_ITEM") {
        ConsultaPtr q;
        TransacaoPtr tr;
        if (!BD().FB_CriarQueryConexaoVerificada(conexao_.get(), q, tr) ||
            !AbraItensAtivosFicha(*q, s.Comanda.toLongLong())) {
            Avise(t, QStringLiteral("ERRO NOS ITENS"), QStringLiteral("TENTE NOVAMENTE"), inicio);
            return;
        }
        if (q->eof()) {
            Avise(t, QStringLiteral("TODOS OS ITENS"), QStringLiteral("ESTAO CANCELADOS"), inicio);
            return;
        }
        for (int n = 1; n < s.ItemConsulta && !q->eof(); ++n) q->proximo();
        if (q->eof()) {
            s.Estado = MenuPrincipal;
            return;
        }
        LimpeTela(t);
        ExibaTexto(t, nomeTela(q->campo(QStringLiteral("DESCRICAO_ITEM")).texto()));
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, quantidadeTela(q->campo(QStringLiteral("QUANTIDADE")).valor()) + QStringLiteral(" X R$") +
                          ValorToTextoMilhar(2, q->campo(QStringLiteral("VALOR_ITEM")).valor()));
        s.Estado = QStringLiteral("MENU_CONSULTA_ITENS.PROCESSA_ITEM");
        InicieEntrada(t, QStringLiteral("X"));
    } else if (passo == u"PROCESSA_ITEM") {
        if (!ProcesseEntrada(t)) return;
        ++s.ItemConsulta;
        s.Estado = QStringLiteral("MENU_CONSULTA_ITENS.MOSTRA_ITEM");
    }
}

void Thr_MicroTerminal_Server::TrateMenuConsultaComanda(int t, const QString& passo) {
    const QString inicio = QStringLiteral("MENU_CONSULTA_COMANDA.MAIN");
    if (passo == u"MAIN") {
        Pergunte(t, QStringLiteral("CONSULTA COMANDA:"), QStringLiteral("MENU_CONSULTA_COMANDA.COMANDA_PROCESSA"),
                 QString(20, u'9'));
    } else if (passo == u"COMANDA_PROCESSA") {
        QString identificacao;
        ConsultaPtr q;
        TransacaoPtr tr;
        if (!ComandaConsultada(t, inicio, identificacao, q, tr)) return;
        const int64_t chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        const Valor total = q->campo(QStringLiteral("VALOR_TOTAL")).valor();
        LimpeTela(t);
        ExibaTexto(t, ReturnUltimosCaracteres(16, identificacao));
        if (!AbraItensAtivosFicha(*q, chave)) {
            Avise(t, QStringLiteral("ERRO NOS ITENS"), QStringLiteral("TENTE NOVAMENTE"), inicio);
            return;
        }
        if (q->eof()) {
            Avise(t, QStringLiteral("TODOS OS ITENS"), QStringLiteral("ESTAO CANCELADOS"), inicio);
            return;
        }
        Valor soma;
        for (; !q->eof(); q->proximo()) soma += q->campo(QStringLiteral("QUANTIDADE")).valor();
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, quantidadeTela(soma) + QStringLiteral(" ITENS"));
        const QString valor = QStringLiteral("R$") + ValorToTextoMilhar(2, total);
        PosicioneCursor(t, 1, qMax(0, 16 - int(valor.size())));
        ExibaTexto(t, valor);
        EstadoAviso(t, MenuPrincipal);
    }
}

void Thr_MicroTerminal_Server::TrateMenuCancela(int t, const QString& passo) {
    SessaoMicroterminal& s = sessoes_[t];
    const QString inicio = QStringLiteral("MENU_CANCELA.MAIN");
    if (passo == u"MAIN") {
        Pergunte(t, QStringLiteral("INFORME COMANDA:"), QStringLiteral("MENU_CANCELA.COMANDA_PROCESSA"), QString(20, u'9'));
    } else if (passo == u"COMANDA_PROCESSA") {
        QString identificacao;
        if (!ComandaDigitada(t, inicio, identificacao)) return;
        if (ConsulteIndexFicha(ConexaoVerificada(), identificacao) <= 0) {
            Avise(t, QStringLiteral("COMANDA"), QStringLiteral("SEM CONSUMO"), MenuPrincipal);
            return;
        }
        QString resposta;
        if (!ReturnUltimoItemFicha(ConexaoVerificada(), identificacao, resposta)) {
            if (resposta == u"NENHUM ITEM ENCONTRADO")
                Avise(t, QStringLiteral("NENHUM ITEM"), QStringLiteral("ENCONTRADO"), inicio);
            else if (resposta == u"ULTIMO ITEM ENCONTRA-SE CANCELADO!")
                Avise(t, QStringLiteral("ULTIMO ITEM JA"), QStringLiteral("ESTA CANCELADO"), inicio);
            else Avise(t, QStringLiteral("ERRO AO LER"), QStringLiteral("ULTIMO ITEM"), inicio);
            return;
        }
        QStringList campos;
        SepareCamposMinimo(u'|', resposta, campos, 8);
        RegFuncionario f;
        if (!ReturnFuncionario_ByCodigo(f, TextoToInteiro(s.Usuario))) {
            Avise(t, QStringLiteral("ERRO NO USUARIO"), QStringLiteral("TENTE NOVAMENTE"), inicio);
            return;
        }
        const int32_t vendedor = TextoToInteiro(campos[7]);
        if (vendedor != f.leia<"CODIGOPEMU">()) {
            RegFuncionario outro;
            if (ReturnFuncionario_ByCodigoPemu(vendedor, outro))
                Avise(t, QStringLiteral("VENDIDO POR:"), nomeTela(outro.leia<"NOME">()), inicio);
            else Avise(t, QStringLiteral("ERRO NO USUARIO"), QStringLiteral("TENTE NOVAMENTE"), inicio);
            return;
        }
        s.Comanda = identificacao;
        s.DigitoConfirmacao = digitoConfirmacao();
        LimpeTela(t);
        ExibaTexto(t, AlinheTextoEsquerda(ValorToTextoMilhar(0, TextoToValor(campos[3])) + QStringLiteral("X") + campos[5], 16)
                          .trimmed());
        PosicioneCursor(t, 1, 0);
        ExibaTexto(t, QStringLiteral("(") + s.DigitoConfirmacao + QStringLiteral(") CONFIRMA?"));
        InicieEntrada(t, QStringLiteral("9"));
        s.Estado = QStringLiteral("MENU_CANCELA.CONFIRMA");
    } else if (passo == u"CONFIRMA") {
        if (!ProcesseEntrada(t)) return;
        if (s.Entrada.isEmpty()) {
            Avise(t, QStringLiteral("OPERACAO"), QStringLiteral("ABORTADA"), MenuPrincipal);
            return;
        }
        if (s.Entrada != s.DigitoConfirmacao) {
            Avise(t, QStringLiteral("TECLA INCORRETA"), QStringLiteral("TENTE NOVAMENTE"), MenuPrincipal);
            return;
        }
        QString resposta;
        if (CanceleUltimoItemFicha(ConexaoVerificada(), s.Comanda, resposta))
            Avise(t, QStringLiteral("ITEM CANCELADO"), QStringLiteral("COM SUCESSO!"), MenuPrincipal);
        else Avise(t, QStringLiteral("ERRO AO"), QStringLiteral("CANCELAR ITEM"), MenuPrincipal);
    }
}

void Thr_MicroTerminal_Server::TrateMenuInfo(int t, const QString& passo) {
    if (passo != u"MAIN") return;
    LimpeTela(t);
    ExibaTexto(t, QLatin1String(EnderecoFabricante));
    const QString versao = QStringLiteral("V") + frmMain().VersaoSistema.left(9);
    PosicioneCursor(t, 1, 0);
    ExibaTexto(t, IntToStrZeros(2, t));
    PosicioneCursor(t, 1, qMax(0, 16 - int(versao.size())));
    ExibaTexto(t, versao);
    EstadoAviso(t, MenuPrincipal);
}

void Thr_MicroTerminal_Server::TrateMenuLogoff(int t, const QString& passo) {
    if (passo != u"MAIN") return;
    SessaoMicroterminal& s = sessoes_[t];
    s.Usuario.clear();
    s.Estado = QStringLiteral("LOGIN.MAIN");
    PosicioneCursor(t, 1, 9);
}

void Thr_MicroTerminal_Server::TrateAviso(int t, const QString& passo) {
    if (passo != u"PRESSIONE_QUALQUER_TECLA_PARA_CONTINUAR") return;
    if (!ProcesseEntrada(t)) return;
    sessoes_[t].Estado = sessoes_[t].EstadoRetorno;
}
