#include "cash/fechamento/conferencia_encerrantes.h"

#include "cash/bd_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/registros_ordenados.h"

#include <QFile>

int QtdeAbastecimentosPendentesTurno(int32_t turno) {
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t) || !frmMain().BDAutConectado) return 0;
    const int32_t dia = DataToDiaSerial(t.leia<"DATA_ABERTURA">());
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryAUT(q, tr);
    if (!q || !TBDAut::instancia().AbastecimentosPendentesVendedor(*q, QString(), 0)) return -1;
    int n = 0;
    for (; !q->eof(); q->proximo())
        if (q->campo(QStringLiteral("DATA")).inteiro() <= dia) ++n;
    return n;
}

bool CrieEncerrantesCaixa(int32_t turno) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("BICOS.DAT")), RegBico::Tamanho,
                                  ModoAbertura::Leitura);
    if (!a) return false;
    QList<int32_t> codigos;
    RegBico b;
    for (int64_t i = 0, n = a->quantidade(); i < n; ++i)
        if (a->posicione(i) && a->leia(b.dados()) && !b.leia<"DELETED">() && b.leia<"CodigoVenda">() >= 0)
            codigos << b.leia<"CodigoPemu">();
    a.reset();
    for (const int32_t codigo : std::as_const(codigos)) {
        ConsultaCaixa q;
        if (!q.crie()) return false;
        q.prepare(QStringLiteral("update or insert into COMB_EMEC (CAIXA, BICO) values (:CAIXA, :BICO) "
                                 "matching (CAIXA, BICO)"),
                  {{"CAIXA", turno}, {"BICO", codigo}});
        if (!q.executeProtegido()) return false;
    }
    return true;
}

bool VerifiqueEncerrantesPendentes(int32_t turno, bool mostrar, bool* consultou) {
    if (consultou) *consultou = true;
    if (!configFechamento().CartaoDistribuidor) return true;
    if (QFile::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("W61692212C.DAT")))) return true;
    // A check that cannot be made never lets the closing through.
    const auto semResposta = [&] {
        if (consultou) *consultou = false;
        if (mostrar)
            MostreErro(QString::fromUtf8("ATENÇÃO\r\rNão foi possível verificar no banco de dados os encerrantes "
                                         "eletrônicos e mecânicos deste caixa.\rVerifique a conexão com o banco de "
                                         "dados e tente novamente!"));
        return false;
    };
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) return semResposta();
    if (BicosDoTurno(t).isEmpty()) return true;
    CrieEncerrantesCaixa(turno);
    ConsultaCaixa q;
    if (!q.crie()) return semResposta();
    q.prepare(QStringLiteral("select BICO from COMB_EMEC where CAIXA = :CAIXA\nand ELETRONICO = 0 and MECANICO = 0"),
              {{"CAIXA", turno}});
    if (!BD().FB_OpenQuery(*q)) return semResposta();
    int n = 0;
    for (; !q->eof(); q->proximo()) ++n;
    if (n == 0) return true;
    if (mostrar)
        MostreErro(n == 1 ? QString::fromUtf8("ATENÇÃO\r\rEncerramento do caixa NÃO permitido pois a digitação do "
                                              "encerrante eletrônico e mecânico de 1 bico ainda NÃO foi realizada!\r"
                                              "Por favor, registre a leitura dos encerrantes para prosseguir!")
                          : QString::fromUtf8("ATENÇÃO\r\rEncerramento do caixa NÃO permitido pois a digitação dos "
                                              "encerrantes eletrônicos e mecânicos de ") +
                                QString::number(n) +
                                QString::fromUtf8(" bicos ainda NÃO foi realizada!\rPor favor, registre a leitura "
                                                  "dos encerrantes para prosseguir!"));
    return false;
}
