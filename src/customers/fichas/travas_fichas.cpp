#include "customers/fichas/travas_fichas.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QFile>

namespace {

constexpr int32_t PDVTavolex = 999;

std::function<void(const char*)>& passoBloqueioFicha() {
    static std::function<void(const char*)> passo;
    return passo;
}

void dialogoAtencaoTrava(const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0);
}

}  // namespace

void instalePassoBloqueioFicha(std::function<void(const char* passo)> passo) {
    passoBloqueioFicha() = std::move(passo);
}

void MostreFichaEmUso(const QString& identificacao, int32_t pdv) {
    const QString onde = pdv == PDVTavolex ? QStringLiteral("no aplicativo Tavolex")
                                           : QStringLiteral("no PDV nº ") + QString::number(pdv);
    dialogoAtencaoTrava(QStringLiteral("A CONTA-CLIENTE ") + identificacao +
                        QStringLiteral(" está sendo utilizada neste momento ") + onde +
                        QStringLiteral(" e NÃO poderá ser acessada!"));
}

bool BloqueiePV(int64_t chave) {
    if (!FichasDisponiveis()) return false;
    const int32_t eu = frmMain().NumeroPDV;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT BLOQUEADO_PDV, IDENTIFICACAO FROM DOCAUX_MAIN WHERE INDEXFIELD=:INDEXFIELD AND TIPO='0'"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    RegistreSQLDebugFicha(*q);
    if (!q->abra()) {
        MostreMensagem(QStringLiteral("(BloqueiePV) Erro SELECT na tabela \"DOCAUX_MAIN\""));
        return false;
    }
    if (q->eof()) {
        MostreMensagem(QStringLiteral("(BloqueiePV) CONTA-CLIENTE passada como parâmetro NÃO encontrada!"));
        return false;
    }
    const int32_t dono = q->campo(QStringLiteral("BLOQUEADO_PDV")).inteiro();
    const QString identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto();
    q->feche();
    t->confirme();
    if (dono != 0 && dono != eu) {
        MostreFichaEmUso(identificacao, dono);
        return false;
    }
    if (passoBloqueioFicha()) passoBloqueioFicha()("lido");
    if (!t->inicie()) return false;
    q->definaSQL(QStringLiteral("UPDATE DOCAUX_MAIN SET BLOQUEADO_PDV=:EU WHERE INDEXFIELD=:INDEXFIELD AND TIPO='0' "
                                "AND BLOQUEADO_PDV IN (0, :EU)"));
    q->parametro(QStringLiteral("EU"), eu);
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    RegistreSQLDebugFicha(*q);
    if (!q->execute()) {
        t->desfaca();
        MostreErro(QStringLiteral(
            "ATENÇÃO\r\rStatus da CONTA-CLIENTE selecionada NÃO pode ser alterado (bloqueado por outro PDV)!"));
        return false;
    }
    // No row changed: another PDV took the tab between the read and the update.
    const bool meu = q->linhasAfetadas() == 1;
    if (!t->confirme()) {
        t->desfaca();
        return false;
    }
    if (!meu) MostreFichaEmUso(identificacao, PDVQueBloqueiaFicha(false, chave));
    return meu;
}

bool DesbloqueieFicha(int64_t chave) {
    if (!FichasDisponiveis()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("UPDATE DOCAUX_MAIN SET BLOQUEADO_PDV = 0 WHERE INDEXFIELD = :INDEXFIELD AND TIPO = '0' "
                                "AND BLOQUEADO_PDV = :BLOQUEADO_PDV"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    q->parametro(QStringLiteral("BLOQUEADO_PDV"), frmMain().NumeroPDV);
    RegistreSQLDebugFicha(*q);
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return true;
    dialogoAtencaoTrava(QStringLiteral("Erro SQL: Status da CONTA-CLIENTE selecionada NÃO pode ser alterado!"));
    return false;
}

bool DesbloqueieFichasDoPDV() {
    if (!FichasDisponiveis()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("UPDATE DOCAUX_MAIN SET BLOQUEADO_PDV=0 WHERE STATUS=0 AND TIPO='0' AND BLOQUEADO_PDV=:EU"));
    q->parametro(QStringLiteral("EU"), frmMain().NumeroPDV);
    RegistreSQLDebugFicha(*q);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

int32_t PDVQueBloqueiaFicha(bool mostrar, int64_t chave) {
    if (!FichasDisponiveis()) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT BLOQUEADO_PDV, IDENTIFICACAO FROM DOCAUX_MAIN WHERE INDEXFIELD=:INDEXFIELD AND TIPO='0'"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q->abra() || q->eof()) return 0;
    const int32_t dono = q->campo(QStringLiteral("BLOQUEADO_PDV")).inteiro();
    if (dono == 0 || dono == frmMain().NumeroPDV) return 0;
    if (mostrar) MostreFichaEmUso(q->campo(QStringLiteral("IDENTIFICACAO")).texto(), dono);
    return dono;
}

QString ArquivoTravaFicha(const QString& identificacao) {
    return caminho(frmMain().PastaDados, QString::number(TextoToInteiro(identificacao.trimmed())) + QStringLiteral(".CTL"));
}

void LibereTravaFichaDoPDV(const QString& identificacao) {
    if (TextoToInteiro(identificacao.trimmed()) <= 0) return;
    const QString arquivo = ArquivoTravaFicha(identificacao);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return;
    const int32_t dono = TextoToInteiro(QString::fromLatin1(f.readLine()).trimmed());
    f.close();
    if (dono == frmMain().NumeroPDV) ApagueArquivo(arquivo);
}

bool FichaEmUsoNoutroPDV(const QString& identificacao, bool mostrar) {
    if (!FichasDisponiveis()) return false;
    if (TextoToInteiro(identificacao.trimmed()) <= 0) return false;
    const QString arquivo = ArquivoTravaFicha(identificacao);
    const int32_t eu = frmMain().NumeroPDV;
    QFile novo(arquivo);
    if (novo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        novo.write(QByteArray::number(eu) + "\r\n");
        novo.close();
        return false;
    }
    // Present: read who holds it. A file being written at this instant reads empty and counts
    // as another PDV's, as a present but empty file does.
    QFile f(arquivo);
    const int32_t dono = f.open(QIODevice::ReadOnly) ? TextoToInteiro(QString::fromLatin1(f.readLine()).trimmed()) : 0;
    if (dono == eu) return false;
    if (mostrar) MostreFichaEmUso(identificacao, dono);
    return true;
}
