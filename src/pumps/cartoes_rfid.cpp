#include "pumps/cartoes_rfid.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/comandos_automacao.h"
#include "pumps/painel_bicos.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"

#include <algorithm>

namespace {

constexpr const char* LogCartoes = "RFID_MEMORIA_CBC";
constexpr int16_t OpcaoCartoesRFID = 44;

void logCartao(const QString& texto) { frmMain().GravarLogNomeado(QString::fromLatin1(LogCartoes), texto); }

int dialogo(const QString& titulo, const QString& texto, BotoesDialogo botoes = bdOk, int padrao = mrOk) {
    return TfrmMyTimerDialog::MostreDialogo(titulo, texto, botoes, padrao, 0, 0, 0);
}

}  // namespace

std::vector<std::pair<int32_t, QString>> CarregueCartoesRFIDFuncionarios() {
    QStringList funcionarios, cartoes;
    PainelBicos::CarregueCartoesRFID(funcionarios, cartoes);
    std::vector<std::pair<int32_t, QString>> r;
    for (int i = 0; i < cartoes.size(); ++i) r.emplace_back(funcionarios[i].toInt(), cartoes[i]);
    return r;
}

bool CartoesRFID::carregue() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select ID, CARTAO from CBC_RFID order by ID asc"));
    if (!BD().FB_OpenQuery(*q)) {
        dialogo(QStringLiteral("Listagem de cartões na concentradora das bombas"),
                QStringLiteral("ATENÇÃO - SQL\r\rNão foi possível ler informações dos cartões RFID existentes na "
                               "concentradora das bombas!"));
        return false;
    }
    struct Entrada {
        QString id, cartao;
        int32_t funcionario = 0;
    };
    std::vector<Entrada> entradas;
    for (; !q->eof(); q->proximo())
        entradas.push_back({q->campo(QStringLiteral("ID")).texto().trimmed(),
                            q->campo(QStringLiteral("CARTAO")).texto().trimmed(), 0});
    q->feche();
    for (const auto& [funcionario, cartao] : cartoesFuncionarios) {
        auto it = std::find_if(entradas.begin(), entradas.end(), [&](const Entrada& e) { return e.cartao == cartao; });
        if (it != entradas.end()) it->funcionario = funcionario;
        else entradas.push_back({QStringLiteral("0"), cartao, funcionario});
    }
    linhas.clear();
    for (const Entrada& e : entradas) {
        LinhaCartaoRFID l;
        RegFuncionario f;
        l.funcionarioEncontrado = e.funcionario > 0 && ReturnFuncionario_ByCodigoPemu(e.funcionario, f);
        l.nome = l.funcionarioEncontrado ? f.leia<"NOME">() : QStringLiteral("FUNC NÃO ENCONTRADO");
        l.codigo = l.funcionarioEncontrado ? IntToStrZeros(3, f.leia<"CODIGO">()) : QStringLiteral("???");
        l.cartao = e.cartao;
        l.id = e.id;
        QStringList s;
        if (e.id.toInt() > 0) s << QStringLiteral("CBC");
        if (l.codigo.toInt() > 0) s << QStringLiteral("PEMU");
        l.status = s.join('+');
        linhas.push_back(l);
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaCartaoRFID& a, const LinhaCartaoRFID& b) {
        return a.nome != b.nome ? a.nome < b.nome : a.codigo < b.codigo;
    });
    return true;
}

QString CartoesRFID::statusMarcado() const {
    for (const LinhaCartaoRFID& l : linhas)
        if (l.marcado) return l.status;
    return {};
}

bool CartoesRFID::alterne(int linha) {
    if (linha < 0 || linha >= int(linhas.size()) || linhas[size_t(linha)].status.isEmpty()) return false;
    const QString marcado = statusMarcado();
    LinhaCartaoRFID& l = linhas[size_t(linha)];
    if (!marcado.isEmpty() && marcado != l.status) {
        dialogo(QStringLiteral("Seleção de cartão na concentradora das bombas"),
                QStringLiteral("ATENÇÃO\r\rO status é diferente do status previamente selecionado (") + marcado +
                    QStringLiteral(")."));
        return false;
    }
    l.marcado = !l.marcado;
    return true;
}

void CartoesRFID::marqueIguais(int linha) {
    if (linha < 0 || linha >= int(linhas.size())) return;
    const QString status = linhas[size_t(linha)].status;
    for (LinhaCartaoRFID& l : linhas) l.marcado = !status.isEmpty() && l.status == status;
}

void CartoesRFID::desmarqueTodos() {
    for (LinhaCartaoRFID& l : linhas) l.marcado = false;
}

QString CartoesRFID::legendaAcao() const {
    const QString s = statusMarcado();
    if (s == QLatin1String("PEMU")) return QStringLiteral("GRAVAR na CBC");
    if (s == QLatin1String("CBC")) return QStringLiteral("APAGAR da CBC");
    return QStringLiteral("ESPAÇO - Selecionar");
}

void CartoesRFID::execute() {
    const QString status = statusMarcado();
    const auto fim = [this] { carregue(); };
    if (status != QLatin1String("PEMU") && status != QLatin1String("CBC")) {
        dialogo(QStringLiteral("Seleção de cartão na concentradora das bombas"),
                QStringLiteral("ATENÇÃO\r\rSelecione cartões para GRAVAR ou APAGAR da placa concentradora de bombas!"));
        return fim();
    }
    QStringList cartoes;
    int marcados = 0;
    for (const LinhaCartaoRFID& l : linhas) {
        if (!l.marcado) continue;
        ++marcados;
        if (l.cartao.size() == 16) cartoes << l.cartao;
    }
    if (cartoes.isEmpty()) {
        dialogo(QStringLiteral("Seleção de cartão na concentradora das bombas"),
                QStringLiteral("ATENÇÃO\r\rNenhum cartão válido foi selecionado!"));
        return fim();
    }
    if (!Qevo_SincroniaRFID()) return fim();
    const int indice = TfrmSenha_Func::PecaLogin(QStringLiteral("Identifique-se para autorizar o processo"));
    RegFuncionario f;
    if (indice <= 0 || !ReturnFuncionario_ByIndex(f, indice) || !VerifiqueAcessoFuncionario(OpcaoCartoesRFID, indice))
        return fim();
    const QString nome = f.leia<"NOME">();
    const bool grava = status == QLatin1String("PEMU");
    const QChar operacao = grava ? QLatin1Char('G') : QLatin1Char('E');
    const QString palavra = grava ? QStringLiteral("gravação") : QStringLiteral("exclusão");
    QString titulo, texto;
    if (grava) {
        titulo = marcados == 1 ? QStringLiteral("GRAVAÇÃO de cartão na concentradora das bombas")
                               : QStringLiteral("GRAVAÇÃO de cartões na concentradora das bombas");
        texto = marcados == 1 ? nome + QStringLiteral(", confirma a GRAVAÇÃO do cartão na memória da placa concentradora "
                                                      "das bombas?")
                              : nome + QStringLiteral(", confirma a GRAVAÇÃO de ") + QString::number(marcados) +
                                    QStringLiteral(" cartões na memória da placa concentradora das bombas?");
    } else {
        titulo = marcados == 1 ? QStringLiteral("EXCLUSÃO de cartão na concentradora das bombas")
                               : QStringLiteral("EXCLUSÃO de cartões da concentradora das bombas");
        texto = marcados == 1 ? nome + QStringLiteral(", confirma a EXCLUSÃO do cartão na memória da placa concentradora "
                                                      "das bombas?")
                              : nome + QStringLiteral(", confirma a EXCLUSÃO de ") + QString::number(marcados) +
                                    QStringLiteral(" cartões na memória da placa concentradora das bombas?");
    }
    if (dialogo(titulo, texto, bdSim | bdNao, mrNo) != mrYes) return fim();
    if (!Qevo_SincroniaRFID()) return fim();
    logCartao(QStringLiteral("Processo de ") + palavra + QStringLiteral(" autorizado por \"") + nome +
              QStringLiteral("\" para os cartões : "));
    for (const QString& c : cartoes) logCartao(c);
    logCartao(QStringLiteral("Iniciando..."));
    EstadoMain& e = frmMain();
    for (const QString& c : cartoes) {
        logCartao(QStringLiteral("Enviado comando de ") + palavra + QStringLiteral(" do cartão ") + c + QStringLiteral("..."));
        e.ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o módulo de leitura das bombas, aguarde..."));
        const int32_t id = Qevo_CartaoRFID(operacao, c);
        e.ProcessandoFechar();
        if (id > 0) {
            logCartao(QStringLiteral("SUCESSO na ") + palavra + QStringLiteral(" do cartão! (ID ") + QString::number(id) +
                      QStringLiteral(")."));
            continue;
        }
        logCartao(QStringLiteral("ERRO de ") + palavra + QStringLiteral(" do cartão!"));
        if (dialogo(QStringLiteral("ATENÇÃO"),
                    QStringLiteral("A operação de ") + palavra + QStringLiteral(" do cartão \"") + c +
                        QStringLiteral("\" NÃO foi efetivada!\rDeseja prosseguir com o processo de ") + palavra + '?',
                    bdSim | bdNao, mrNo) != mrYes) {
            logCartao(nome + QStringLiteral(" abortou o processo de ") + palavra + '.');
            break;
        }
    }
    fim();
}
