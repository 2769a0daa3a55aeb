#include "pumps/demo_abastecimentos.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/pastas_estacao.h"
#include "data/automacao/simulador_automacao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/modulo_simulado.h"
#include "registry/employees/funcionarios.h"

#include <QDir>

namespace {

// The station's module is the simulated one, started with the till.
bool graveConfigAutomacaoDemo(const QString& pasta) {
    const QString secao = QStringLiteral("Modulo Leitura das Bombas - Configuracoes");
    return GraveChaveINI(caminho(pasta, "CONFIG.INI"), secao, QStringLiteral("QEVO_Ativa"), QStringLiteral("S")) &&
           GraveChaveINI(caminho(pasta, "CONFIG.INI"), secao, QStringLiteral("QEVO_Modulo"), QStringLiteral("SIMULADOR"));
}

}  // namespace

bool CrieAbastecimentosDemo(const QString& pastaEstacao) {
    const QString pasta = comBarra(QDir(pastaEstacao).absolutePath());
    const QString banco = caminho(pasta, "AUTOMACAO/DATA/PEMUDB_AUT.FDB");
    SimuladorAutomacao sim;
    if (!sim.abra(banco, QStringLiteral("SYSDBA"), {})) return false;
    {
        Conexao c;
        c.BancoDados = banco;
        if (!c.conecte()) return false;
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL(QStringLiteral("select count(*) as N from ABASTECIMENTOS"));
        if (!q.abra()) return false;
        if (q.campo(QStringLiteral("N")).inteiro() > 0) return graveConfigAutomacaoDemo(pasta);  // its own fuelings
        q.feche();
        // The pumps' totalizers start where the station's nozzles do, so a closing reads no
        // difference that was never sold.
        for (int b = 1; b <= 8; ++b) {
            q.definaSQL(QStringLiteral("UPDATE OR INSERT INTO POSICAO_BICO (BICO, ENCERRANTE, ENCERRANTE_LINHA) "
                                       "VALUES (:BICO, :E, :E) MATCHING (BICO)"));
            q.parametro(QStringLiteral("BICO"), QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0')));
            q.parametro(QStringLiteral("E"), Valor::deInteiro(100000 * b));
            if (!q.execute()) return false;
        }
        if (!t.confirme()) return false;
    }
    const struct {
        const char* bico;
        int64_t mililitros;
        int64_t ppl;  // thousandths of a real
    } demo[] = {{"01", 20000, 5799}, {"02", 35500, 5899}, {"03", 12345, 3999}, {"01", 40000, 5799},
                {"05", 8000, 6199},  {"04", 50000, 5499}};
    // The module knows each nozzle's place in the fuel book as the station's nozzles give it.
    const PastasDaEstacao pastas(pasta);
    if (!GraveBicosModuloSimulado(caminho(pasta, "AUTOMACAO/SIMULADO/"))) return false;
    // The fuelings were made by the station's operator (code 1), who pays them on the handheld
    // terminals under his own login; none when the station has no such employee.
    int32_t frentista = 0;
    if (RegFuncionario f; ReturnFuncionario_ByIndex(f, ReturnIndexFuncionario_ByCodigo(1)))
        frentista = f.leia<"CODIGOPEMU">();
    for (const auto& d : demo) {
        const SimuladorAutomacao::Abastecimento a{QString::fromLatin1(d.bico), Valor::deBruto(d.mililitros * 10),
                                                  Valor::deBruto(d.ppl * 10), frentista};
        if (sim.abasteca(a) <= 0) return false;
    }
    return graveConfigAutomacaoDemo(pasta);
}
